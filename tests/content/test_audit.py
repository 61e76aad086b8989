"""The asset audit fails on broken references inside authored files and only lists missing ones."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
AUDIT = os.path.join(ROOT, "tools", "audit_assets.py")
ASSETS = os.path.join(ROOT, "assets")


def run_audit(assets):
    r = subprocess.run(["/usr/bin/python3", AUDIT, "--assets", assets], capture_output=True, text=True)
    return r.returncode, r.stdout


class AuditTest(unittest.TestCase):
    """Each case audits its own copy of the assets, made under TMPDIR and removed however it ends."""

    def setUp(self):
        self.assets = self.fresh_assets()

    def fresh_assets(self):
        folder = tempfile.mkdtemp(prefix="stonewake-audit-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        assets = os.path.join(folder, "assets")
        shutil.copytree(ASSETS, assets, ignore=shutil.ignore_patterns("*.mp3"))
        return assets

    def edit_json(self, rel, change):
        path = os.path.join(self.assets, rel)
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        change(doc)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(doc, f)

    def test_committed_assets_pass_and_missing_files_are_only_listed(self):
        rc, out = run_audit(self.assets)
        self.assertEqual(rc, 0, out)
        self.assertIn("missing sounds", out)

    def test_broken_references_fail(self):
        def gui(doc):
            return next(c for c in doc["children"] if c["tag"] == 10003)["components"]["GUIComponent"]

        def widget(doc, name):
            return next(w for w in gui(doc)["children"] if w["name"] == name)

        layout = "publish/layer_loading.json"
        cases = [
            ("renamed widget", layout, lambda d: widget(d, "btn_3").update(name="btn_x"), "widget btn_3 missing"),
            ("wrong type", layout, lambda d: widget(d, "Label_tishi").update(type="TextBMFont"), "is TextBMFont"),
            ("unknown frame", layout, lambda d: widget(d, "btn_1").update(normal="nope.png"), "nope.png"),
            ("shown button", layout, lambda d: widget(d, "btn_start").update(visible=True), "authored hidden"),
            ("lost tag", layout, lambda d: next(c for c in d["children"]).update(tag=5), "tag 10003"),
            ("missing font file", layout, lambda d: gui(d)["children"].append(
                {"type": "TextBMFont", "name": "x", "fnt": "publish/ui/none.fnt"}), "none.fnt"),
        ]
        for what, rel, change, expect in cases:
            with self.subTest(what):
                self.assets = self.fresh_assets()
                self.edit_json(rel, change)
                rc, out = run_audit(self.assets)
                self.assertEqual(rc, 1, out)
                self.assertIn(expect, out)

    def test_frame_outside_its_texture_fails(self):
        path = os.path.join(self.assets, "publish/ui/ui_tv_focus.plist")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(re.sub(r"<string>\{\{\d+,", "<string>{{4000,", text, count=1))
        rc, out = run_audit(self.assets)
        self.assertEqual(rc, 1, out)
        self.assertIn("outside", out)


if __name__ == "__main__":
    unittest.main()
