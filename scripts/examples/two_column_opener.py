"""
type: opener
name: Two-column data (TCD)
Reads a "TCD" file, the file chosen in the program arriving in Param.Value:

    TCD 1
    title = Oven temperature
    separator = ;
    decimal = ,
    scale = 0.1
    ---
    0;215
    1,5;218
    # comments anywhere after the header

The first line is "TCD 1". Header lines "key = value" follow up to "---":
separator (a character, "tab" or "space"; default: any blanks), decimal
("." or ","; default "."), scale (a factor applied to Y; default 1), title
(printed). Then one point per line: X, separator, Y.
"""


class FormatError(Exception):
    pass


def read_tcd(path):
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    if not lines or lines[0].strip() != "TCD 1":
        raise FormatError("%s: not a TCD file (the first line must be \"TCD 1\")" % path)
    header = {"separator": None, "decimal": ".", "scale": "1", "title": ""}
    n = 1
    while True:
        if n >= len(lines):
            raise FormatError("%s: the header does not end with \"---\"" % path)
        line = lines[n].strip()
        n += 1
        if line == "---":
            break
        if not line or line.startswith("#"):
            continue
        key, eq, value = line.partition("=")
        key = key.strip().lower()
        if not eq or key not in header:
            raise FormatError("%s, line %d: unknown header line %r" % (path, n, line))
        header[key] = value.strip()
    sep = {"tab": "\t", "space": " ", None: None, "": None}.get(header["separator"], header["separator"])
    decimal = header["decimal"]
    scale = float(header["scale"])

    def number(text, line_no):
        text = text.strip()
        if decimal != ".":
            text = text.replace(decimal, ".")
        try:
            return float(text)
        except ValueError:
            raise FormatError("%s, line %d: %r is not a number" % (path, line_no, text)) from None

    xs, ys = [], []
    for line_no in range(n + 1, len(lines) + 1):
        line = lines[line_no - 1].strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split(sep)
        if len(parts) != 2:
            raise FormatError("%s, line %d: two columns expected" % (path, line_no))
        xs.append(number(parts[0], line_no))
        ys.append(number(parts[1], line_no) * scale)
    return header["title"], xs, ys


if Param.Value is None:
    print("No file was chosen.")
else:
    title, xs, ys = read_tcd(Param.Value)
    ValuesX.Value = xs
    ValuesY.Value = ys
    print("%s: %d points%s" % (Param.Value, len(xs), (" (" + title + ")") if title else ""))
