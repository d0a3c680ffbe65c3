// The manual's one source and what is made from it.
//
// Each program has one source, doc/PROGRAM.manual, for both systems. From
// the do_zoze source and the do_zoze_preview source, make_manual writes, in
// the build, the Linux manual pages (PROGRAM.1, roff, Linux's parts) and
// the Windows ZIP's README.txt (plain ASCII text in CR LF lines, Windows'
// parts of both sources, one after the other). The source reads as plain text:
//
//   // NOTE            a line for the manual's authors alone
//   {linux}            the lines up to {end} are for that system alone
//   {windows}
//   {end}
//   = TITLE            a section; a title that comes out empty makes none
//   : TERM             an item of a list of terms (statuses, variables,
//                      files); its body follows, indented by two spaces
//   - TEXT             a bullet; its lines go on indented by two spaces
//   TEXT               a paragraph: the lines up to a blank one
//       TEXT           four spaces deeper: an example, each line as it
//                      stands, up to a blank line
//
// In a body (two spaces in), the same kinds of block follow one another,
// separated by blank lines, one level down. Inline, in all but examples:
//
//   `TEXT`             a literal: a command, a file name, a message (bold
//                      on the page; in plain text as it stands, in double
//                      quotes when it holds a space)
//   _TEXT_             a placeholder, such as _LIST-FILE_ (italic on the
//                      page), also in literals and examples
//   {code-pages}       the code pages the programs take, from their table
//   {version}          the programs' version
//   {linux:TEXT}       TEXT for one system alone
//   {windows:TEXT}
#ifndef DO_ZOZE_DOC_MANUAL_H_
#define DO_ZOZE_DOC_MANUAL_H_

#include <string>
#include <string_view>
#include <vector>

enum class ManualSystem { kLinux, kWindows };

// What the programs themselves hold, which the manual names.
struct ManualFacts {
  std::string version;     // "1.1"
  std::string code_pages;  // "437, 737, ... or 1125" (KnownCodePages)
};

// A piece of inline text. A literal that holds a placeholder is its parts,
// one after the other: kLiteral, kLiteralPlaceholder, kLiteral.
struct Span {
  enum class Kind { kText, kLiteral, kPlaceholder, kLiteralPlaceholder };
  Kind kind = Kind::kText;
  std::string text;  // LF where the source broke its line
};
using Spans = std::vector<Span>;

struct Block {
  enum class Kind { kParagraph, kExample, kItem, kBullet };
  Kind kind = Kind::kParagraph;
  Spans text;                // a paragraph, a bullet's first lines, a term
  std::vector<Spans> lines;  // an example's lines
  std::vector<Block> body;   // what follows an item's term or a bullet's
                             // first paragraph, one level down
};

struct Section {
  std::string title;  // empty: no heading (the text before the first one)
  std::vector<Block> blocks;
};

struct ManualPage {
  std::string program;  // "do_zoze"
  std::vector<Section> sections;
};

// Reads a page's source for `system`. False, with `error` naming the line
// and what is wrong, for a source that breaks the rules above.
bool ReadManualPage(std::string_view program, std::string_view source,
                    ManualSystem system, const ManualFacts& facts,
                    ManualPage& page, std::string& error);

// The text of `spans` with the markup gone, as the plain text shows it but
// for its quotes.
std::string PlainSpans(const Spans& spans);

// The page as a manual page (roff, man macros).
std::string ManualPageRoff(const ManualPage& page, const ManualFacts& facts);

// The pages as one plain text, CR LF lines of at most 79 ASCII characters.
// False, with `error`, for a text that cannot be so: a character that is
// not ASCII, an example line too long.
bool ManualPlainText(const std::vector<ManualPage>& pages, std::string& text,
                     std::string& error);

#endif  // DO_ZOZE_DOC_MANUAL_H_
