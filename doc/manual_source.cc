// Reads a manual page's source (manual.h) into sections and blocks.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "doc/manual.h"

namespace {

// Turns a page's source text into sections of nested blocks, for one system at a time. SelectLines
// first cuts the text into numbered lines with their indents, dropping notes and the other
// system's parts; ReadManualPage then splits these at the "= " headings and ReadBlocks descends by
// indent. Prose passes through Expand and then ToSpans, while example lines go to ToSpans alone,
// so braces in them stay as written. The steps share one Reader, whose cursor only moves forward
// and whose error keeps the first failure.
struct Line {
  int number;  // in the source, from 1
  size_t indent;
  std::string text;  // without its indent
  bool blank() const { return text.empty(); }
};

struct Reader {
  std::string_view program;
  ManualSystem system;
  const ManualFacts& facts;
  std::vector<Line> lines;
  // Index into `lines` of the next line to read. Whoever uses up a line steps past it; a line that
  // ends a block is left for the caller.
  size_t at = 0;
  std::string error;

  // Returns false so that a caller can fail in one statement. A later call leaves the first
  // message in place.
  bool Fail(int number, const std::string& what) {
    if (error.empty())
      error = "doc/" + std::string(program) +
              ".manual:" + std::to_string(number) + ": " + what;
    return false;
  }
};

// Also takes a CR off the end, so sources with CR LF line ends read like those with LF.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The source's lines for the reader's system: notes and the other system's
// parts left out.
bool SelectLines(Reader& r, std::string_view source) {
  enum { kBoth, kThis, kOther } part = kBoth;
  int part_start = 0;
  int number = 0;
  size_t from = 0;
  while (from < source.size()) {
    size_t to = source.find('\n', from);
    if (to == std::string_view::npos) to = source.size();
    std::string_view raw = source.substr(from, to - from);
    from = to + 1;
    // Counts dropped lines too, so that the numbers in messages match the source.
    ++number;
    const std::string_view t = Trimmed(raw);
    // Tested before the part markers, so a note may stand anywhere. It leaves no blank line behind
    // and so does not split a paragraph around it.
    if (t.substr(0, 2) == "//") continue;
    if (t == "{linux}" || t == "{windows}") {
      if (part != kBoth)
        return r.Fail(number, "a system's part inside another");
      const bool ours = (t == "{linux}") == (r.system == ManualSystem::kLinux);
      part = ours ? kThis : kOther;
      part_start = number;
      continue;
    }
    if (t == "{end}") {
      if (part == kBoth) return r.Fail(number, "{end} with no system's part");
      part = kBoth;
      continue;
    }
    if (part == kOther) continue;
    Line line{number, 0, std::string(t)};
    while (line.indent < raw.size() && raw[line.indent] == ' ') ++line.indent;
    if (line.indent < raw.size() && raw[line.indent] == '\t')
      return r.Fail(number, "a TAB in the indent");
    r.lines.push_back(line);
  }
  if (part != kBoth) return r.Fail(part_start, "no {end} for this part");
  return true;
}

// `text` with the facts in place of their names and the other system's
// inline parts left out.
bool Expand(Reader& r, int number, std::string_view text, std::string& out) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '}') return r.Fail(number, "a '}' that closes nothing");
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // A name ended by '}' is a fact; one ended by ':' opens a part for one system.
    const size_t name_end = text.find_first_of(":}", i + 1);
    if (name_end == std::string_view::npos)
      return r.Fail(number, "a '{' that nothing closes");
    const std::string_view name = text.substr(i + 1, name_end - i - 1);
    if (text[name_end] == '}') {
      if (name == "code-pages") {
        out += r.facts.code_pages;
      } else if (name == "version") {
        out += r.facts.version;
      } else {
        return r.Fail(number, "no fact named {" + std::string(name) + "}");
      }
      i = name_end + 1;
      continue;
    }
    if (name != "linux" && name != "windows")
      return r.Fail(number, "no system named {" + std::string(name) + ":");
    // Inner braces are counted so that a part may hold facts or further parts. For "{linux:a}"
    // name_end is 6 and the loop leaves `end` at 9, one past the closing brace, so the part's text
    // is the one byte at 7.
    int depth = 1;
    size_t end = name_end + 1;
    for (; end < text.size() && depth > 0; ++end) {
      if (text[end] == '{') ++depth;
      if (text[end] == '}') --depth;
    }
    if (depth > 0) return r.Fail(number, "a '{' that nothing closes");
    // Only our system's part is expanded. In the other's, braces must balance, but unknown names
    // go unreported.
    if ((name == "linux") == (r.system == ManualSystem::kLinux) &&
        !Expand(r, number, text.substr(name_end + 1, end - 1 - name_end - 1),
                out))
      return false;
    i = end;
  }
  return true;
}

// The cast matters: isalnum is undefined for a negative char, which a UTF-8 byte can be.
bool IsWordByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Where the placeholder that an '_' at `i` opens ends (its closing '_'), or
// npos when that '_' opens none: one opens after a non-word byte and before
// a letter, and closes before a non-word byte, on the same line.
size_t PlaceholderEnd(const std::string& s, size_t i) {
  // Keeps names such as do_zoze whole: their '_' follows a word byte and so opens nothing.
  if (i > 0 && IsWordByte(s[i - 1])) return std::string::npos;
  if (i + 1 >= s.size() || !std::isalnum(static_cast<unsigned char>(s[i + 1])))
    return std::string::npos;
  // Starts at i + 2, so a placeholder holds at least one byte. An '_' before a word byte does not
  // close: _A_B_ is one placeholder, A_B.
  for (size_t j = i + 2; j < s.size() && s[j] != '\n'; ++j) {
    if (s[j] == '_' && s[j - 1] != ' ' &&
        (j + 1 == s.size() || !IsWordByte(s[j + 1])))
      return j;
  }
  return std::string::npos;
}

// Joins neighbouring text only, since ToSpans hands it over byte by byte. Two placeholders in a
// row stay two spans.
void Append(Spans& spans, Span::Kind kind, std::string text) {
  if (!spans.empty() && spans.back().kind == kind && kind == Span::Kind::kText)
    spans.back().text += text;
  else
    spans.push_back(Span{kind, std::move(text)});
}

// Literals and placeholders of `s`; in an example or a literal,
// placeholders alone.
bool ToSpans(Reader& r, int number, const std::string& s, bool example,
             Spans& spans) {
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '`' && !example) {
      const size_t end = s.find('`', i + 1);
      if (end == std::string::npos)
        return r.Fail(number, "a '`' that nothing closes");
      const std::string literal = s.substr(i + 1, end - i - 1);
      if (literal.empty()) return r.Fail(number, "an empty literal");
      Spans parts;
      // With `example` true no branch can fail, so the result is not looked at. The literal
      // `do_zoze _FILE_` gives "do_zoze " as kLiteral and "FILE" as kLiteralPlaceholder.
      ToSpans(r, number, literal, true, parts);
      for (Span& part : parts)
        spans.push_back(Span{part.kind == Span::Kind::kText
                                 ? Span::Kind::kLiteral
                                 : Span::Kind::kLiteralPlaceholder,
                             std::move(part.text)});
      i = end + 1;
      continue;
    }
    if (s[i] == '_') {
      const size_t end = PlaceholderEnd(s, i);
      if (end != std::string::npos) {
        Append(spans, Span::Kind::kPlaceholder, s.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
    }
    Append(spans, Span::Kind::kText, std::string(1, s[i]));
    ++i;
  }
  return true;
}

// Prose: the lines expanded, each with single spaces and none at its ends;
// lines that come out empty left out.
bool ProseSpans(Reader& r, int number, const std::string& joined,
                Spans& spans) {
  std::string expanded;
  // Must come before the tidying, because a part left out can leave two spaces: "a {linux:x} b"
  // becomes "a  b" for Windows, then "a b".
  if (!Expand(r, number, joined, expanded)) return false;
  std::string tidy;
  size_t from = 0;
  while (from <= expanded.size()) {
    size_t to = expanded.find('\n', from);
    if (to == std::string::npos) to = expanded.size();
    std::string line;
    for (size_t k = from; k < to; ++k) {
      if (expanded[k] == ' ' && (line.empty() || line.back() == ' ')) continue;
      line += expanded[k];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) {
      if (!tidy.empty()) tidy += '\n';
      tidy += line;
    }
    from = to + 1;
  }
  return ToSpans(r, number, tidy, false, spans);
}

bool StartsItem(const Line& l) {
  return l.text.substr(0, 2) == ": " || l.text.substr(0, 2) == "- ";
}

bool ReadBlocks(Reader& r, size_t indent, std::vector<Block>& blocks);

// The lines from `r.at` at exactly `indent` up to a blank line, a new item
// or a section, joined by LF.
bool ReadParagraphLines(Reader& r, size_t indent, std::string& joined) {
  while (r.at < r.lines.size()) {
    const Line& l = r.lines[r.at];
    if (l.blank() || (l.indent == 0 && l.text.substr(0, 2) == "= ")) break;
    if (l.indent < indent) break;
    // An example right under a paragraph therefore needs a blank line between them.
    if (l.indent > indent)
      return r.Fail(l.number, "a line indented deeper than its paragraph");
    // A bullet's caller passes its first line in `joined`, so the next item ends the text even
    // without a blank line.
    if (StartsItem(l) && !joined.empty()) break;
    if (!joined.empty()) joined += '\n';
    joined += l.text;
    ++r.at;
  }
  return true;
}

bool ReadExample(Reader& r, size_t indent, Block& b) {
  b.kind = Block::Kind::kExample;
  while (r.at < r.lines.size() && !r.lines[r.at].blank() &&
         r.lines[r.at].indent >= indent) {
    const Line& l = r.lines[r.at];
    Spans spans;
    // Indent beyond the example's own is kept as spaces: with `indent` 4, a line six spaces in
    // starts with two.
    if (!ToSpans(r, l.number, std::string(l.indent - indent, ' ') + l.text,
                 true, spans))
      return false;
    b.lines.push_back(std::move(spans));
    ++r.at;
  }
  return true;
}

// The blocks at `indent`, up to a line less indented or a section.
bool ReadBlocks(Reader& r, size_t indent, std::vector<Block>& blocks) {
  while (r.at < r.lines.size()) {
    const Line& l = r.lines[r.at];
    if (l.blank()) {
      ++r.at;
      continue;
    }
    if (l.indent < indent || (l.indent == 0 && l.text.substr(0, 2) == "= "))
      return true;
    Block b;
    const int number = l.number;
    // Tested before the item marks, so an example line that starts with "- " stays an example. In
    // the body of a top-level item, at indent 2, examples start at 6, and a line at 4 is an error.
    if (l.indent >= indent + 4) {
      if (!ReadExample(r, indent + 4, b)) return false;
    } else if (l.indent != indent) {
      return r.Fail(number,
                    "an indent that is neither a body's nor an "
                    "example's");
    } else if (l.text.substr(0, 2) == ": ") {
      b.kind = Block::Kind::kItem;
      const std::string term = l.text.substr(2);
      ++r.at;
      if (!ProseSpans(r, number, term, b.text) ||
          !ReadBlocks(r, indent + 2, b.body))
        return false;
    } else if (l.text.substr(0, 2) == "- ") {
      b.kind = Block::Kind::kBullet;
      std::string joined = l.text.substr(2);
      ++r.at;
      if (!ReadParagraphLines(r, indent + 2, joined) ||
          !ProseSpans(r, number, joined, b.text) ||
          !ReadBlocks(r, indent + 2, b.body))
        return false;
    } else {
      std::string joined;
      if (!ReadParagraphLines(r, indent, joined) ||
          !ProseSpans(r, number, joined, b.text))
        return false;
      if (b.text.empty()) continue;  // all of it the other system's
    }
    blocks.push_back(std::move(b));
  }
  return true;
}

}  // namespace

bool ReadManualPage(std::string_view program, std::string_view source,
                    ManualSystem system, const ManualFacts& facts,
                    ManualPage& page, std::string& error) {
  // The reader holds a view and a reference, not copies, so `program` and `facts` must outlive it.
  Reader r{program, system, facts, {}, 0, {}};
  page = ManualPage{std::string(program), {}};
  bool ok = SelectLines(r, source);
  Section section;
  while (ok && r.at < r.lines.size()) {
    const Line& l = r.lines[r.at];
    if (l.indent == 0 && l.text.substr(0, 2) == "= ") {
      // Closes the section before this heading; the untitled one at the start is kept only if it
      // has blocks.
      if (!section.title.empty() || !section.blocks.empty())
        page.sections.push_back(std::move(section));
      section = Section{};
      // Titles get facts and system parts but no spans, so backquotes and underscores in them stay
      // as they are.
      ok = Expand(r, l.number, std::string(Trimmed(l.text.substr(2))),
                  section.title);
      ++r.at;
      continue;
    }
    // Stops only at a heading, at the end or on an error, and the line here is no heading, so each
    // round moves on.
    ok = ReadBlocks(r, 0, section.blocks);
  }
  if (ok && (!section.title.empty() || !section.blocks.empty()))
    page.sections.push_back(std::move(section));
  // Empties the caller's `error` on success. After a failure `page` may still hold the sections
  // finished before it.
  error = r.error;
  return ok;
}

// Needs no separators, since the spaces and line breaks between pieces are themselves in the text
// spans.
std::string PlainSpans(const Spans& spans) {
  std::string out;
  for (const Span& s : spans) out += s.text;
  return out;
}
