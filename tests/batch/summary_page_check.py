#!/usr/bin/python3
"""Reads a summary page as XML (so it must be well-formed) and prints what a
reader sees of it, one item a line, fields split by tabs (a tab, line end or
backslash inside a field written \\t, \\n, \\r, \\\\):

    external  <what>              a reference to anything outside the page
    svg       <id> <has title> <has desc>
    colheader <scope>             every <th> of a <thead>
    count     <class> <number>
    tick      <decade> <x>
    bar       <rank> <row> <class> <x start> <x end> <name>
    threshold <x> <label>
    decade    <key> <count>
    ranked    <rank> <chemical> <concentration> <koc> <half-life> <koc flag> <row> [<above>]
    rejected  <row> <chemical> <reason>

Exit status 1 when the page does not parse."""
import re
import sys
import xml.etree.ElementTree as ET

XHTML = "{http://www.w3.org/1999/xhtml}"
SVG = "{http://www.w3.org/2000/svg}"


def field(text):
    text = text or ""
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def say(*fields):
    print("\t".join(field(str(f)) for f in fields))


def text_of(element):
    return "".join(element.itertext())


def classes(element):
    return element.get("class", "").split()


def main(path):
    raw = open(path, "rb").read()
    try:
        root = ET.fromstring(raw)
    except ET.ParseError as error:
        print("not well-formed: %s" % error, file=sys.stderr)
        return 1
    source = raw.decode("utf-8")
    for pattern in (r"url\s*\(", r"@import"):
        for found in re.finditer(pattern, source, re.IGNORECASE):
            say("external", found.group(0))
    for element in root.iter():
        tag = element.tag.split("}")[-1]
        if tag in ("script", "link", "img", "iframe", "object", "embed", "image", "use", "base"):
            say("external", "<%s>" % tag)
        for name, value in element.attrib.items():
            if name.split("}")[-1] in ("src", "href", "srcset", "action", "data") and not value.startswith("#"):
                say("external", "%s=%s" % (name, value))
            if name.startswith("on"):
                say("external", "%s=%s" % (name, value))

    for svg in root.iter(SVG + "svg"):
        say("svg", svg.get("id"), svg.find(SVG + "title") is not None, svg.find(SVG + "desc") is not None)
    for thead in root.iter(XHTML + "thead"):
        for th in thead.iter(XHTML + "th"):
            say("colheader", th.get("scope"))
    for ul in root.iter(XHTML + "ul"):
        if "counts" in classes(ul):
            for li in ul.iter(XHTML + "li"):
                say("count", li.get("class"), text_of(li.find(XHTML + "strong")))
    for g in root.iter(SVG + "g"):
        kind = classes(g)
        if "tick" in kind:
            say("tick", g.get("data-decade"), g.find(SVG + "line").get("x1"))
        elif "bar" in kind:
            rect = g.find(SVG + "rect")
            start = float(rect.get("x"))
            name = [t for t in g.iter(SVG + "text") if "name" in classes(t)][0]
            say("bar", g.get("data-rank"), g.get("data-row"), " ".join(k for k in kind if k != "bar"),
                rect.get("x"), "%.2f" % (start + float(rect.get("width"))), text_of(name))
        elif "threshold" in kind:
            label = [t for t in g.iter(SVG + "text")][0]
            say("threshold", g.find(SVG + "line").get("x1"), text_of(label))
        elif "decade-count" in kind:
            say("decade", g.get("data-decade"), g.get("data-count"))
    for table in root.iter(XHTML + "table"):
        kind = {"ranking-table": "ranked", "rejected-table": "rejected"}[table.get("id")]
        for tr in table.find(XHTML + "tbody"):
            say(kind, *[text_of(cell) for cell in tr])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
