"""The asset check finds what the engine would drop or draw wrongly: each case
is a small skin folder with one fault and the words the check must report."""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import check_skins  # noqa: E402
import pngread  # noqa: E402

SOLID = lambda x, y: (10, 120, 200, 255)          # noqa: E731
MAGENTA_CORNER = lambda x, y: (255, 0, 255, 255) if x == 0 and y == 0 else (10, 120, 200, 255)  # noqa: E731

FILES = {
    "ok.png": (8, 8, SOLID, False),
    "alpha.png": (8, 8, SOLID, True),
    "magenta.png": (8, 8, MAGENTA_CORNER, False),
}

CASES = [
    ("an unregistered key in a window section", "<WINDOW><MADE_UP_COLOR value='FFFFFF'/></WINDOW>", "not registered"),
    ("a colour of five digits", "<WINDOW><BG_COLOR value='FFFFF'/></WINDOW>", "refused by its type"),
    ("a negative rectangle", "<BUTTON><NORMAL_RECT value='0,0,-1,4'/></BUTTON>", "refused by its type"),
    ("a font with one comma", "<STATIC><NORMAL_FONT value='Tahoma,8'/></STATIC>", "refused by its type"),
    ("a face Wine lacks", "<STATIC><NORMAL_FONT value='Segoe UI,9,'/></STATIC>", "does not have"),
    ("an image that does not exist", "<WINDOW><IMAGE value='nothing.png'/></WINDOW>", "does not exist"),
    ("an alpha image drawn keyed", "<WINDOW><IMAGE value='alpha.png'/></WINDOW>", "alpha channel"),
    ("magenta in the client-area image", "<WINDOW><INNER_IMAGE value='magenta.png'/></WINDOW>", "holds magenta"),
    ("a piece outside its image",
     "<BUTTON><IMAGE value='ok.png'/><NORMAL_RECT value='0,0,9,8'/></BUTTON>", "lies outside"),
    ("a value before every section", "<BG_COLOR value='FFFFFF'/>", "before every section"),
    ("an element after the WINDOW end tag", "<WINDOW></WINDOW><BG_COLOR value='FFFFFF'/>", "outside every section"),
    ("layers with a gap",
     "<LAYOUT><DIALOG id='5' max_size='9x9' min_size='1x1'>"
     "<LAYER zorder_num='1' rect='0,0,1,1' bg_image='ok.png'/><LAYER zorder_num='3' rect='0,0,1,1' bg_image='ok.png'/>"
     "</DIALOG></LAYOUT>", "without gaps"),
    ("a rule that refers to a later control",
     "<LAYOUT><DIALOG id='5' max_size='9x9' min_size='1x1'><CONTROL id='7' rect='0,0,1,1'>"
     "<RESIZER side='LEFT' anchor='1' control_id='8' sizing='1'/></CONTROL></DIALOG></LAYOUT>", "no earlier rule"),
    ("a rule of three sides",
     "<LAYOUT><DIALOG id='5' max_size='9x9' min_size='1x1'><CONTROL id='7' rect='0,0,1,1'>"
     "<RESIZER side='LEFT' anchor='1' control_id='0' sizing='1'/><RESIZER side='TOP' anchor='1' control_id='0' sizing='2'/>"
     "<RESIZER side='RIGHT' anchor='1' control_id='0' sizing='3'/></CONTROL></DIALOG></LAYOUT>", "needs all four"),
    ("a custom property while custom properties are off",
     "<LAYOUT><DIALOG id='5' max_size='9x9' min_size='1x1'><CONTROL id='7' rect='0,0,1,1'>"
     "<TEXT_ANCHOR value='TOP'/></CONTROL></DIALOG></LAYOUT>", "custom properties are off"),
    ("a dialog without a minimum size",
     "<LAYOUT><DIALOG id='5' max_size='9x9'/></LAYOUT>", "DIALOG is refused"),
    ("a cut-off file", "<WINDOW><BG_COLOR value='FFFFFF'", "not well-formed"),
]


class CheckFindsFaults(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def skin(self, body, name="case"):
        folder = os.path.join(self.dir, name)
        os.makedirs(folder)
        for rel, (w, h, px, alpha) in FILES.items():
            pngread.write_png(os.path.join(folder, rel), w, h, px, alpha)
        with open(os.path.join(folder, "skin.xml"), "w") as f:
            f.write("<?xml version='1.0'?><SKIN name='%s' display_name='x' display_image='ok.png'>%s%s"
                    % (name, body, "" if body.endswith("'") else "</SKIN>"))
        return folder

    def run_check(self, folder):
        report = check_skins.Report()
        skin = check_skins.Skin(folder, report)
        if skin.load():
            skin.check_images()
            skin.check_layouts()
        return skin, report

    def test_each_fault_is_reported(self):
        for what, body, words in CASES:
            with self.subTest(what):
                _, report = self.run_check(self.skin(body, "case%d" % CASES.index((what, body, words))))
                self.assertTrue(any(words in e for e in report.errors), "%s: got %s" % (what, report.errors))

    def test_a_clean_skin_passes(self):
        body = ("<WINDOW><BG_COLOR value='ff8000'/><IMAGE value='ok.png'/><ATL_RECT value='0,0,4,8'/></WINDOW>"
                "<MESSAGE><CSS_BODY_TEXT value='margin: 0px;'/></MESSAGE>"
                "<SMILEYS><ICON tag=':)' image='ok.png'/></SMILEYS>"
                "<LAYOUT><DIALOG id='5' max_size='9x9' min_size='1x1' custom='true'>"
                "<LAYER zorder_num='1' rect='0,0,1,1' bg_color='FFFFFF' border_color='000000'/>"
                "<CONTROL id='7' rect='0,0,1,1' custom='true'><TEXT_ANCHOR value='VCENTER,HCENTER'/>"
                "<RESIZER side='LEFT' anchor='1' control_id='0' sizing='1'/>"
                "<RESIZER side='TOP' anchor='1' control_id='0' sizing='2'/>"
                "<RESIZER side='RIGHT' anchor='1' control_id='0' sizing='3'/>"
                "<RESIZER side='BOTTOM' anchor='4' control_id='0' sizing='2'/></CONTROL>"
                "<CONTROL id='8' rect='0,0,1,1'><RESIZER side='LEFT' anchor='1' control_id='7' sizing='3'/>"
                "<RESIZER side='TOP' anchor='1' control_id='0' sizing='2'/>"
                "<RESIZER side='RIGHT' anchor='3' control_id='0' sizing='3'/>"
                "<RESIZER side='BOTTOM' anchor='4' control_id='0' sizing='2'/></CONTROL>"
                "</DIALOG></LAYOUT>")
        skin, report = self.run_check(self.skin(body))
        self.assertEqual(report.errors, [])
        self.assertEqual(skin.values["WINDOW_BG_COLOR"], "ff8000")
        self.assertEqual(skin.values["MESSAGE_CSS_BODY_TEXT"], "margin: 0px;")
        self.assertEqual(skin.values["7_TEXT_ANCHOR"], "VCENTER,HCENTER")

    def test_coverage_holds_the_shipped_skins_to_the_vocabulary(self):
        skin, _ = self.run_check(self.skin("<WINDOW><BG_COLOR value='FFFFFF'/></WINDOW>"))
        skin.values["BUTTON_BG_IMAGE"] = "ok.png"
        report = check_skins.Report()
        check_skins.shipped_checks(skin, report)
        self.assertTrue(any("does not set WINDOW_IMAGE" in e for e in report.errors))
        self.assertTrue(any("sets BUTTON_BG_IMAGE" in e for e in report.errors))
        self.assertFalse(any("does not set WINDOW_BG_COLOR" in e for e in report.errors))

    def test_overlapping_smiley_codes_are_reported(self):
        skin, _ = self.run_check(self.skin("<SMILEYS><ICON tag=':)' image='ok.png'/><ICON tag='O:)' image='ok.png'/>"
                                           "</SMILEYS>"))
        report = check_skins.Report()
        check_skins.shipped_checks(skin, report)
        self.assertTrue(any("lies inside" in e for e in report.errors), report.errors)

    def test_damaged_pictures_do_not_decode(self):
        for data in (b"", b"\x89PNG\r\n\x1a\n", b"not a picture at all"):
            path = os.path.join(self.dir, "bad.png")
            with open(path, "wb") as f:
                f.write(data)
            with self.assertRaises(pngread.BadImage):
                pngread.read_png(path)


if __name__ == "__main__":
    unittest.main()
