"""Which registered skin keys the shipped skins leave to the windows' defaults,
and why. Kept free of the imaging library so the asset check can read it."""

# Registered keys that the shipped skins leave unset on purpose, and why.
LEFT_TO_DEFAULTS = {
    # Read for every button of the family (hyperlink labels, the search
    # bar's placeholder, toolbar items, group headers) as the background
    # strip: a plain value would paint a face behind all of them. A dialog
    # layout sets the per-control form where a control wants one.
    "BUTTON_BG_IMAGE": "background strip of every button; set per control",
    "BUTTON_BG_NORMAL_RECT": "goes with BUTTON_BG_IMAGE",
    "BUTTON_BG_HOVER_RECT": "goes with BUTTON_BG_IMAGE",
    "BUTTON_BG_PRESS_RECT": "goes with BUTTON_BG_IMAGE",
    "BUTTON_BG_DISABLED_RECT": "goes with BUTTON_BG_IMAGE",
    "CHECKBOX_BG_IMAGE": "check boxes stay transparent on the dialog",
    "CHECKBOX_BG_NORMAL_RECT": "goes with CHECKBOX_BG_IMAGE",
    "CHECKBOX_BG_HOVER_RECT": "goes with CHECKBOX_BG_IMAGE",
    "CHECKBOX_BG_PRESS_RECT": "goes with CHECKBOX_BG_IMAGE",
    "CHECKBOX_BG_DISABLED_RECT": "goes with CHECKBOX_BG_IMAGE",
    "RADIOBUTTON_BG_IMAGE": "radio buttons stay transparent on the dialog",
    "RADIOBUTTON_BG_NORMAL_RECT": "goes with RADIOBUTTON_BG_IMAGE",
    "RADIOBUTTON_BG_HOVER_RECT": "goes with RADIOBUTTON_BG_IMAGE",
    "RADIOBUTTON_BG_PRESS_RECT": "goes with RADIOBUTTON_BG_IMAGE",
    "RADIOBUTTON_BG_DISABLED_RECT": "goes with RADIOBUTTON_BG_IMAGE",
    # Nine-slice background of every XHTML text (message boxes, wallet
    # links); read without a per-control form, so a value would frame all.
    "DEFAULT_STATIC_BG_IMAGE": "would frame every XHTML text; the dialog shows through",
    # Nothing plays these; a value would only name files nobody opens.
    "BUTTON_CLICK_SOUND": "no window plays click sounds",
    "CHECKBOX_CLICK_SOUND": "no window plays click sounds",
    "RADIOBUTTON_CLICK_SOUND": "no window plays click sounds",
    # No window reads a button type from the skin.
    "BUTTON_TYPE_NUM": "no window reads it",
    "CHECKBOX_TYPE_NUM": "no window reads it",
    "RADIOBUTTON_TYPE_NUM": "no window reads it",
}
