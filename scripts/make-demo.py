#!/usr/bin/env python3
"""Builds the demo: a simulated game installation and a campaign package.

    make-demo.py --standin <standin_v10005.exe> --program <Havenlicht.exe> --out <folder>

<folder>/Anno1602:  1602.exe (the stand-in with ProductVersion "1, 0, 0, 5"),
                    text.cod (a small game text table, encoded), Szenes/ (empty)
<folder>/Kampagne:  Havenlicht.exe, Kartwerk.ini, Kampagnensample.szs and
                    the three scenes Nordmeer0.szs to Nordmeer2.szs

Every name and text is invented. Texts are Windows-1252 with CR LF lines.
The folder is emptied first.
"""
import argparse
import pathlib
import shutil

CAMPAIGN = "Nordmeer"
AUTHOR = "Kartograph Jansen"
SCENES = [
    ("Die Robbeninsel",
     "&bAuftrag:\n"
     "&c0,0,128;Kapit\u00e4n, die Handelsgilde von L\u00fcttjehaven schickt Euch "
     "mit zwei Schiffen in den hohen Norden.\n"
     "\n"
     "Gr\u00fcndet auf der Robbeninsel eine Siedlung mit 200 Einwohnern und "
     "versorgt sie mit Fisch, Holz und Tuch.\n"
     "\n"
     "&iAchtet auf die St\u00fcrme im Herbst!"),
    ("Nebel vor Fr\u00f6sund",
     "&bAuftrag:\n"
     "Im Nebel vor Fr\u00f6sund sind drei Handelsschiffe verschollen.\n"
     "\n"
     "&c128,0,0;Findet die Wracks, bergt die Ladung und baut einen "
     "Leuchtturm, damit kein weiteres Schiff verloren geht.\n"
     "\n"
     "Die Fischer der Insel werden Euch f\u00fcr jede gerettete Kiste "
     "gro\u00dfz\u00fcgig entlohnen."),
    ("Der lange Winter",
     "&bAuftrag:\n"
     "Der Winter kommt fr\u00fch in diesem Jahr.\n"
     "\n"
     "Legt Vorr\u00e4te an: 80 Tonnen Nahrung und 40 Tonnen Holz, bevor das "
     "Eis die H\u00e4fen schlie\u00dft.\n"
     "\n"
     "&c0,0,128;&uH\u00e4lt Eure Stadt bis zum Fr\u00fchjahr durch, ist der "
     "Nordmeerhandel Euer."),
]

# A small text table shaped like the game's: sections in square brackets;
# the campaign section lists two campaigns of five scene names each, then two
# closing lines, then "[FIGKIND]".
TEXT_TABLE = [
    "[ALLGEMEIN]", "Neues Spiel", "Spiel laden", "Spiel speichern", "Optionen",
    "Zur\u00fcck", "Beenden",
    "[WAREN]", "Holz", "Werkzeug", "Ziegel", "Fisch", "Tuch", "Gew\u00fcrze",
    "Tabakwaren", "Alkohol",
    "[INSELN]", "Gro\u00dfe Insel", "Kleine Insel", "Vulkaninsel",
    "[KAMPAGNE]",
    "Die erste Siedlung", "Handel mit dem S\u00fcden", "Der Vulkan",
    "Piratenbucht", "Friedensvertrag",
    "Die Goldmine", "Seuche in der Stadt", "Der Aufstand", "", "",
    "Ende der Kampagnen", "",
    "[FIGKIND]", "Pioniere", "Siedler", "B\u00fcrger", "Kaufleute",
    "Aristokraten",
    "[SCHIFFE]", "Kleines Handelsschiff", "Gro\u00dfes Handelsschiff",
    "Kleines Kriegsschiff", "Gro\u00dfes Kriegsschiff",
    "[MELDUNGEN]", "Ein Schiff wurde versenkt.", "Die Vorr\u00e4te gehen zur Neige.",
]

BRIEFING_OFFSET = 1264
SCENE_SIZE = 4000


def cp1252(text):
    """Windows-1252 bytes with CR LF line breaks."""
    return text.replace("\n", "\r\n").encode("cp1252")


def encode_text_table(plain):
    """The game's byte code: character c is stored as (256 - c) mod 256."""
    return bytes((256 - c) % 256 for c in plain)


def filler(size, seed):
    """Non-zero bytes standing in for the parts of a scene nothing reads."""
    return bytes(1 + (i * 37 + seed) % 255 for i in range(size))


def scene_file(briefing, seed):
    data = bytearray(filler(SCENE_SIZE, seed))
    region = cp1252(briefing) + b"\0"
    data[BRIEFING_OFFSET:BRIEFING_OFFSET + len(region)] = region
    return bytes(data)


def kartwerk_ini():
    lines = ["[Kampagnenname]", "Name=" + CAMPAIGN, "",
             "[Verfasser]", "Name=" + AUTHOR, "",
             "[Szenes]", "Anzahl=%d" % len(SCENES), "",
             "[Kampagne]"]
    lines += ["Szene%d=%s" % (i, name) for i, (name, _) in enumerate(SCENES)]
    return cp1252("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--standin", required=True, type=pathlib.Path)
    parser.add_argument("--program", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    shutil.rmtree(args.out, ignore_errors=True)
    game = args.out / "Anno1602"
    package = args.out / "Kampagne"
    (game / "Szenes").mkdir(parents=True)
    package.mkdir(parents=True)

    shutil.copyfile(args.standin, game / "1602.exe")
    (game / "text.cod").write_bytes(encode_text_table(cp1252("\n".join(TEXT_TABLE) + "\n")))

    shutil.copyfile(args.program, package / "Havenlicht.exe")
    (package / "Kartwerk.ini").write_bytes(kartwerk_ini())
    (package / "Kampagnensample.szs").write_bytes(filler(64, 7))
    for i, (_, briefing) in enumerate(SCENES):
        (package / ("%s%d.szs" % (CAMPAIGN, i))).write_bytes(scene_file(briefing, i))
    print("demo: %s" % args.out)


if __name__ == "__main__":
    main()
