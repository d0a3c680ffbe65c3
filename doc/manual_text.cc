// The manual as plain text, for README.txt: headings in capitals, text
// filled to 76 columns, terms in a column of their own, examples four
// spaces in.
#include <string>
#include <vector>

#include "doc/manual.h"
#include "text/word_wrap.h"

namespace {

constexpr size_t kFill = 76;       // prose
constexpr size_t kLongest = 79;    // any line, an example's too
constexpr size_t kBodyColumn = 9;  // a term's body, "  0      done"

struct Writer {
  std::string out;  // LF lines; CR LF at the end
  std::string error;
  std::string where;  // the page and section, for errors
};

// Spans as plain text: a literal that holds a space in double quotes, so
// that a message stands apart from the sentence around it.
std::string Plain(const Spans& spans) {
  const auto in_literal = [](const Span& s) {
    return s.kind == Span::Kind::kLiteral ||
           s.kind == Span::Kind::kLiteralPlaceholder;
  };
  std::string out;
  for (size_t k = 0; k < spans.size();) {
    if (!in_literal(spans[k])) {
      out += spans[k++].text;
      continue;
    }
    std::string literal;
    while (k < spans.size() && in_literal(spans[k])) literal += spans[k++].text;
    const bool quoted = literal.find_first_of(" \n") != std::string::npos &&
                        literal.find('"') == std::string::npos;
    out += quoted ? '"' + literal + '"' : literal;
  }
  return out;
}

// Lines, each ended by LF, which must be ASCII and fit.
void Put(Writer& w, const std::string& lines) {
  size_t from = 0;
  while (from < lines.size() && w.error.empty()) {
    const size_t to = lines.find('\n', from);
    const std::string line = lines.substr(from, to - from);
    for (char c : line)
      if (static_cast<unsigned char>(c) >= 0x80)
        w.error = w.where + ": a character that is not ASCII in: " + line;
    if (line.size() > kLongest)
      w.error = w.where + ": a line longer than " + std::to_string(kLongest) +
                " columns: " + line;
    from = to + 1;
  }
  w.out += lines;
}

void Blocks(Writer& w, const std::vector<Block>& blocks, size_t indent);

// A paragraph whose first line begins with `first` and the rest with
// `indent` spaces.
void Paragraph(Writer& w, const Spans& text, const std::string& first,
               size_t indent) {
  Put(w, WrapWords(Plain(text), first, std::string(indent, ' '), kFill));
}

void Example(Writer& w, const Block& b, size_t indent) {
  for (const Spans& line : b.lines) {
    std::string l = std::string(indent + 4, ' ') + Plain(line);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    Put(w, l + "\n");
  }
}

void Item(Writer& w, const Block& b, size_t indent) {
  const size_t body = indent + kBodyColumn;
  const std::string term = std::string(indent + 2, ' ') + Plain(b.text);
  std::vector<Block> rest = b.body;
  const bool on_term_line = term.size() < body && !rest.empty() &&
                            rest[0].kind == Block::Kind::kParagraph;
  if (on_term_line) {
    Paragraph(w, rest[0].text, term + std::string(body - term.size(), ' '),
              body);
    rest.erase(rest.begin());
    if (!rest.empty()) w.out += '\n';
  } else {
    Put(w, term + "\n");
  }
  Blocks(w, rest, body);
}

void Bullet(Writer& w, const Block& b, size_t indent) {
  Paragraph(w, b.text, std::string(indent + 2, ' ') + "- ", indent + 4);
  if (!b.body.empty()) {
    w.out += '\n';
    Blocks(w, b.body, indent + 4);
  }
}

// A list is set tight, one entry under the other, when each entry is one
// paragraph (a term and its text, or a bullet); otherwise a blank line
// stands between its entries.
bool Tight(const std::vector<Block>& blocks, size_t k) {
  const Block::Kind kind = blocks[k].kind;
  if (k == 0 || blocks[k - 1].kind != kind ||
      (kind != Block::Kind::kItem && kind != Block::Kind::kBullet))
    return false;
  const size_t most = kind == Block::Kind::kItem ? 1 : 0;
  size_t first = k;
  while (first > 0 && blocks[first - 1].kind == kind) --first;
  for (size_t j = first; j < blocks.size() && blocks[j].kind == kind; ++j)
    if (blocks[j].body.size() > most) return false;
  return true;
}

void Blocks(Writer& w, const std::vector<Block>& blocks, size_t indent) {
  for (size_t k = 0; k < blocks.size(); ++k) {
    const Block& b = blocks[k];
    if (k > 0 && !Tight(blocks, k)) w.out += '\n';
    switch (b.kind) {
      case Block::Kind::kParagraph:
        Paragraph(w, b.text, std::string(indent, ' '), indent);
        break;
      case Block::Kind::kExample:
        Example(w, b, indent);
        break;
      case Block::Kind::kItem:
        Item(w, b, indent);
        break;
      case Block::Kind::kBullet:
        Bullet(w, b, indent);
        break;
    }
  }
}

}  // namespace

bool ManualPlainText(const std::vector<ManualPage>& pages, std::string& text,
                     std::string& error) {
  Writer w;
  for (const ManualPage& page : pages) {
    for (const Section& s : page.sections) {
      w.where = page.program + ", " + (s.title.empty() ? "its start" : s.title);
      if (!w.out.empty()) w.out += "\n\n";
      if (!s.title.empty()) Put(w, s.title + "\n\n");
      Blocks(w, s.blocks, 0);
    }
  }
  text.clear();
  for (char c : w.out) {
    if (c == '\n') text += '\r';
    text += c;
  }
  error = w.error;
  return error.empty();
}
