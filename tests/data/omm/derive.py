#!/usr/bin/env python3
"""The fixture's other encodings, made from celestrak-2025-07-19.xml.

The .tle and .xml files are CelesTrak's own text of five element sets of
18 July 2025, each set in both forms (taken from the public mirror of
CelesTrak's GP data at github.com/tannerkoza/celestrak-orbital-data,
orbcomm/ and eutelsat/2025/200/); the sets were chosen where every field of
the two forms agrees. This script writes the same sets as CelesTrak's CSV
and JSON (numbers as numbers), as JSON with every value a string, and as
KVN with units and comments, the values' digits as the XML writes them:

    cd tests/data/omm && python3 derive.py
"""
import csv
import io
import json
import xml.etree.ElementTree as ET

COLUMNS = ["OBJECT_NAME", "OBJECT_ID", "EPOCH", "MEAN_MOTION", "ECCENTRICITY", "INCLINATION",
           "RA_OF_ASC_NODE", "ARG_OF_PERICENTER", "MEAN_ANOMALY", "EPHEMERIS_TYPE",
           "CLASSIFICATION_TYPE", "NORAD_CAT_ID", "ELEMENT_SET_NO", "REV_AT_EPOCH", "BSTAR",
           "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"]
TEXT = {"OBJECT_NAME", "OBJECT_ID", "EPOCH", "CLASSIFICATION_TYPE"}
UNITS = {"MEAN_MOTION": "rev/day", "INCLINATION": "deg", "RA_OF_ASC_NODE": "deg",
         "ARG_OF_PERICENTER": "deg", "MEAN_ANOMALY": "deg", "BSTAR": "1/ER",
         "MEAN_MOTION_DOT": "rev/day**2", "MEAN_MOTION_DDOT": "rev/day**3"}

sets = []
for omm in ET.parse("celestrak-2025-07-19.xml").getroot().iter("omm"):
    sets.append({e.tag: (e.text or "") for e in omm.iter() if len(e) == 0})


def number(text):
    return int(text) if text.lstrip("-").isdigit() else float(text)


out = io.StringIO()
writer = csv.writer(out, lineterminator="\r\n")
writer.writerow(COLUMNS)
for s in sets:
    writer.writerow([s[c] for c in COLUMNS])
open("celestrak-2025-07-19.csv", "w", newline="").write(out.getvalue())

as_numbers = [{c: s[c] if c in TEXT else number(s[c]) for c in COLUMNS} for s in sets]
open("celestrak-2025-07-19.json", "w").write(json.dumps(as_numbers, separators=(",", ":")))

as_strings = [{c: s[c] for c in COLUMNS} for s in sets]
open("strings-2025-07-19.json", "w").write(json.dumps(as_strings, indent=1) + "\n")

lines = []
for s in sets:
    lines += ["CCSDS_OMM_VERS = 2.0", "COMMENT made from CelesTrak's XML by derive.py",
              "CREATION_DATE = 2025-07-19T12:00:00", "ORIGINATOR = CELESTRAK", ""]
    for key in ["OBJECT_NAME", "OBJECT_ID", "CENTER_NAME", "REF_FRAME", "TIME_SYSTEM",
                "MEAN_ELEMENT_THEORY", "", "EPOCH", "MEAN_MOTION", "ECCENTRICITY", "INCLINATION",
                "RA_OF_ASC_NODE", "ARG_OF_PERICENTER", "MEAN_ANOMALY", "", "EPHEMERIS_TYPE",
                "CLASSIFICATION_TYPE", "NORAD_CAT_ID", "ELEMENT_SET_NO", "REV_AT_EPOCH", "BSTAR",
                "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"]:
        if not key:
            lines.append("")
            continue
        unit = f" [{UNITS[key]}]" if key in UNITS else ""
        lines.append(f"{key:<20}= {s[key]}{unit}")
    lines.append("")
open("celestrak-2025-07-19.kvn", "w").write("\n".join(lines))
