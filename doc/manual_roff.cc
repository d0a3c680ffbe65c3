// A manual page as roff, in the man macros.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "doc/manual.h"

namespace {

struct Writer {
  std::string out;
  std::set<uint32_t> glyphs;  // the characters beyond ASCII, for the preamble
};

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)); }

// The code point of the UTF-8 sequence at `s[i]`, whose length goes to `n`.
uint32_t CodePoint(const std::string& s, size_t i, size_t& n) {
  const auto b = [&](size_t k) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k]));
  };
  const uint32_t lead = b(0);
  n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (i + n > s.size()) {
    n = 1;
    return 0xFFFD;
  }
  uint32_t cp = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (b(k) & 0x3F);
  return cp;
}

std::string Hex(uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(cp));
  return buf;
}

// `s` in roff's escapes. In a literal or an example every '-' is a minus and
// every quote a straight one, so that what is copied from the page runs;
// in prose a '-' between two letters is a hyphen.
void Escaped(Writer& w, const std::string& s, bool code) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool line_start = w.out.empty() || w.out.back() == '\n';
    if (line_start && (c == '.' || c == '\'')) w.out += "\\&";
    if (static_cast<unsigned char>(c) >= 0x80) {
      size_t n = 1;
      const uint32_t cp = CodePoint(s, i, n);
      w.glyphs.insert(cp);
      w.out += "\\[u" + Hex(cp) + "]";
      i += n - 1;
    } else if (c == '\\') {
      w.out += "\\e";
    } else if (c == '-') {
      const bool hyphen = !code && i > 0 && i + 1 < s.size() &&
                          IsAlnum(s[i - 1]) && IsAlnum(s[i + 1]);
      w.out += hyphen ? "-" : "\\-";
    } else if (c == '\'' && code) {
      w.out += "\\(aq";
    } else if (c == '`') {
      w.out += "\\(ga";
    } else if (c == '^') {
      w.out += "\\(ha";
    } else if (c == '~') {
      w.out += "\\(ti";
    } else {
      w.out += c;
    }
  }
}

void Spans(Writer& w, const ::Spans& spans, bool example) {
  for (const Span& s : spans) {
    switch (s.kind) {
      case Span::Kind::kText:
        Escaped(w, s.text, example);
        break;
      case Span::Kind::kLiteral:
        w.out += "\\fB";
        Escaped(w, s.text, true);
        w.out += "\\fR";
        break;
      case Span::Kind::kPlaceholder:
      case Span::Kind::kLiteralPlaceholder:
        w.out += "\\fI";
        Escaped(w, s.text, true);
        w.out += "\\fR";
        break;
    }
  }
}

void TextLines(Writer& w, const ::Spans& spans) {
  Spans(w, spans, false);
  w.out += '\n';
}

void Example(Writer& w, const Block& b) {
  w.out += ".EX\n";
  for (const ::Spans& line : b.lines) {
    Spans(w, line, true);
    w.out += '\n';
  }
  w.out += ".EE\n";
}

bool IsListItem(const Block& b) {
  return b.kind == Block::Kind::kItem || b.kind == Block::Kind::kBullet;
}

void Blocks(Writer& w, const std::vector<Block>& blocks, bool top);

void ListItem(Writer& w, const Block& b) {
  if (b.kind == Block::Kind::kItem) {
    w.out += ".TP\n";
    TextLines(w, b.text);
    // The body's first paragraph goes on from the term.
    size_t first = 0;
    if (!b.body.empty() && b.body[0].kind == Block::Kind::kParagraph) {
      TextLines(w, b.body[0].text);
      first = 1;
    }
    Blocks(w,
           std::vector<Block>(b.body.begin() + static_cast<long>(first),
                              b.body.end()),
           false);
  } else {
    w.out += ".IP \\(bu 2\n";
    TextLines(w, b.text);
    Blocks(w, b.body, false);
  }
}

// Blocks at a section's top level, or in the body of an item (`top`
// false), where paragraphs keep the item's indent and a list is set in
// further.
void Blocks(Writer& w, const std::vector<Block>& blocks, bool top) {
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    const bool after_heading = top && k == 0;
    if (IsListItem(b)) {
      const bool opens = !top && (k == 0 || !IsListItem(blocks[k - 1]));
      const bool closes =
          !top && (k + 1 == blocks.size() || !IsListItem(blocks[k + 1]));
      if (opens) w.out += ".RS\n";
      ListItem(w, b);
      if (closes) w.out += ".RE\n";
      continue;
    }
    if (!after_heading) w.out += top ? ".PP\n" : ".IP\n";
    if (b.kind == Block::Kind::kExample) {
      if (top) w.out += ".RS\n";
      Example(w, b);
      if (top) w.out += ".RE\n";
    } else {
      TextLines(w, b.text);
    }
  }
}

std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

}  // namespace

std::string ManualPageRoff(const ManualPage& page, const ManualFacts& facts) {
  Writer body;
  for (const Section& s : page.sections) {
    if (s.title.empty()) continue;  // another system's front matter
    body.out += ".SH " + s.title + "\n";
    Blocks(body, s.blocks, true);
  }
  std::string out = ".\\\" Made by make_manual from doc/" + page.program +
                    ".manual: edit that, not this.\n";
  out += ".TH " + Upper(page.program) + " 1 \"\" \"do_zoze " + facts.version +
         "\" \"User Commands\"\n";
  if (!body.glyphs.empty()) {
    // Where the device cannot draw a character of the page, its code
    // point stands in for it, not a look-alike or nothing: on every
    // terminal but a UTF-8 one (an ASCII terminal in the C locale), and on
    // any other device that lacks it.
    out +=
        ".de zoze-glyph\n"
        ".  ie n .if !'\\*[.T]'utf8' .char \\\\$1 U+\\\\$2\n"
        ".  el .fchar \\\\$1 U+\\\\$2\n"
        "..\n";
    for (uint32_t cp : body.glyphs)
      out += ".zoze-glyph \\[u" + Hex(cp) + "] " + Hex(cp) + "\n";
  }
  return out + body.out;
}
