"""The palettes and fonts of the shipped skins. Every image and value of a
skin is made from one of these, so a look is changed here.

Edits, combo boxes, list boxes and the buddy list draw their text in the
system's window-text colour (black) on the skin's field colour or on the
system window colour (white), so even the dark skin keeps those wells light."""


class Theme:
    def __init__(self, **kw):
        self.__dict__.update(kw)


DEFAULT = Theme(
    folder="Default",
    name="Default V.5 Tavuro Theme",
    display_name="Tavuro Default",
    author="Tavuro",
    copyright="Tavuro",
    version="5.0",
    category="light",
    dark=False,
    # one accent
    accent="#3B7DDD", accent_dark="#2D66BC", accent_tint="#E6EFFC", accent_tint2="#D2E2F8",
    # chrome and surfaces
    chrome="#F3F5F8",          # caption, menu bar, window margins
    surface="#F3F5F8",         # client area
    separator="#DEE3EA",       # line under caption / menu bar, toolbar hairline
    border_active="#A9B4C1", border_inactive="#CBD2DA",
    title="#26313C", title_inactive="#8A94A0",
    # text
    text="#26313C", text_muted="#6B7683", text_disabled="#A3ACB6", label="#3A4552",
    # controls
    field="#FFFFFF", field_disabled="#EEF1F4",
    ctl_border="#C2CBD5", ctl_border_disabled="#DCE1E7", ctl_shadow="#FFFFFF", ctl_shadow_disabled="#F6F7F9",
    btn_fill="#FFFFFF", btn_fill2="#F7F9FB", btn_hover="#EEF4FD", btn_press="#DCE8FA", btn_disabled="#F1F3F6",
    btn_label="#26313C", btn_label_hover="#1F5FBF", btn_label_press="#1A4F9E", btn_label_disabled="#A0A9B3",
    glyph="#4E5967", glyph_disabled="#B3BBC4",
    caption_btn_hover="#E2E7EE", caption_btn_press="#D3DAE3", close_hover="#E5484D", close_press="#C93C41",
    caption_glyph="#4E5967",
    check_border="#98A4B2", check_fill="#FFFFFF",
    menu_bg="#FFFFFF", menu_text="#26313C", menu_hover_bg="#E6EFFC", menu_hover_text="#1A4F9E",
    menu_disabled_text="#A3ACB6", menu_border="#B4BEC9",
    list_bg="#FFFFFF", row_hover="#EEF3FA", row_select="#DCE8FA", row_text="#26313C",
    row_text_select="#1A4F9E", row_status="#7A8591", group_text="#5B6673",
    card_bg="#FFFFFF", card_band="#EEF4FD", card_border="#B9C3CE", card_name="#26313C", card_status="#6B7683",
    header_bg="#F3F5F8", header_line="#D3D9E0",
    # status colours
    st_available="#2FB36C", st_busy="#E5484D", st_away="#F0A020", st_idle="#C9A227", st_offline="#A3ACB7",
    # transcript
    body_bg="#FFFFFF", sent_bg="#E6EFFC", sent_name="#2D66BC", recv_bg="#F1F3F6", recv_name="#4E5967",
    # fonts (faces that exist under Wine: Tahoma, Arial, Liberation Sans)
    face="Tahoma",
    # sounds: base pitch in Hz and timbre brightness
    chime_base=880.0, chime_bright=0.35,
)

GRAPHITE = Theme(
    folder="Graphite",
    name="Tavuro Graphite",
    display_name="Graphite",
    author="Tavuro",
    copyright="Tavuro",
    version="5.0",
    category="dark",
    dark=True,
    accent="#2BB3A3", accent_dark="#1F9385", accent_tint="#D9F2EE", accent_tint2="#BFE8E2",
    chrome="#2A2F36",
    surface="#2A2F36",
    separator="#3A414B",
    border_active="#0E1013", border_inactive="#1F2328",
    title="#E9ECF0", title_inactive="#8D96A1",
    text="#E4E8EC", text_muted="#9AA3AE", text_disabled="#646D78", label="#D3D9DF",
    field="#F2F4F6", field_disabled="#C5CBD2",
    ctl_border="#4A525E", ctl_border_disabled="#3A4049", ctl_shadow="#22262C", ctl_shadow_disabled="#262A30",
    btn_fill="#3B424C", btn_fill2="#363D46", btn_hover="#3E4B52", btn_press="#2A4541", btn_disabled="#30353D",
    btn_label="#E9ECF0", btn_label_hover="#FFFFFF", btn_label_press="#CFF2EC", btn_label_disabled="#6E7782",
    glyph="#D5DBE1", glyph_disabled="#6E7782",
    caption_btn_hover="#3A414B", caption_btn_press="#454D58", close_hover="#E5484D", close_press="#C93C41",
    caption_glyph="#C7CED6",
    check_border="#7D8794", check_fill="#1F2328",
    menu_bg="#2C3139", menu_text="#E4E8EC", menu_hover_bg="#2F5753", menu_hover_text="#FFFFFF",
    menu_disabled_text="#6E7782", menu_border="#0E1013",
    list_bg="#FFFFFF", row_hover="#EAF6F4", row_select="#CDEDE8", row_text="#22272E",
    row_text_select="#11675D", row_status="#6E7884", group_text="#4E5864",
    card_bg="#2C3139", card_band="#2F3E42", card_border="#0E1013", card_name="#E9ECF0", card_status="#A5AEB8",
    header_bg="#E3E7EB", header_line="#C3C9D0",
    st_available="#34C47A", st_busy="#F0575C", st_away="#F2AE32", st_idle="#D4B13A", st_offline="#8D96A1",
    body_bg="#F4F5F7", sent_bg="#D9F2EE", sent_name="#1A8577", recv_bg="#E6E9ED", recv_name="#47515C",
    face="Tahoma",
    chime_base=659.25, chime_bright=0.2,
)

SHIPPED = [DEFAULT, GRAPHITE]
