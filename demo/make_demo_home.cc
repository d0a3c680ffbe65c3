// Writes the demo home directory: an area list (FILEBONE.NA) and a file
// manager's two area files (AREAFILE.KVX, AREAFILE.KV) for a small board.
//
//   make_demo_home DIR
//
// The output is the same on every run, byte for byte, so the committed
// demo/home can be checked against it. Texts are code page 437 with CR LF
// line ends, as the board's DOS tools wrote them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "testdata/area_format.h"

namespace {

// The area list of the network the board takes its file areas from.
const char* const kListLines[] = {
    "% FILEBONE.NA - file areas of the Lowland File Network",
    "% Revised 1997-11-02 by the network's file coordinator",
    "%",
    "% Area  <tag>  <level>  <flags>  <description>",
    "%",
    "% ==================== Programming ====================",
    "Area ASM.SRC         0 ! Assembly language sources and tutorials",
    "Area BASIC.SRC       0 ! BASIC programs for all dialects",
    "Area C.SRC           0 ! C sources, libraries and snippets",
    "Area PASCAL.SRC      0 ! Pascal sources and units",
    "Area PROG.DOCS       0 ! Programming references and FAQs",
    "",
    "% ==================== Utilities ======================",
    "Area DOS.UTILS       0 ! Small utilities for DOS",
    "Area DISK.UTILS      0 ! Disk, backup and file tools",
    "Area ARC.TOOLS       0 ! Archivers and compression tools",
    "Area EDITORS         0 ! Text editors and viewers",
    "Area VIRUS.SCAN      0 ! Virus scanners and signature updates",
    "",
    "% ==================== Networking =====================",
    "Area NODELIST        0 ! Weekly nodelist and its difference files",
    "Area NET.NEWS        0 !",
    "Area BBS.SOFT        0 ! Mailers, tossers and board software",
    "Area BBS.DOORS       0 ! Door games and online extras",
    "Area HAM.RADIO       0 ! Amateur radio: logging, packet, antennas",
    "Area MODEM.TOOLS     0 ! Modem setup and terminal programs",
    "",
    "% ==================== Leisure ========================",
    "Area GAMES.ADV       0 ! Adventure and role playing games, text and "
    "graphic",
    "Area GAMES.ARC       0 ! Arcade and action games",
    "Area GAMES.PUZ       0 ! Puzzles, card and board games",
    "Area MUSIC.MOD       0 ! Tracker modules and players",
    "Area GRAPHICS        0 ! Pictures, fonts and paint programs",
    "Area RECIPES         0 ! Recipes from around the world",
    "Area WEATHER         0 ! Weather maps, satellite images and forecast "
    "programs",
    "Area ASTRONOMY       0 ! Star charts, planetarium programs",
    "",
    "% ==================== Texts ==========================",
    "Area TEXTS.EN        0 ! Stories, poems and essays in English",
    "Area TEXTS.DE        0 ! Deutsche Texte: M\x84rchen und sch\x94ne B\x81"
    "cher",
    "Area TEXTS.NL        0 ! Nederlandse teksten en verhalen",
    "Area TEXTS.FR        0 ! Textes",
    "Area HISTORY         0 ! History texts and timelines",
    "Area SCIENCE         0 ! Science papers and teaching aids",
    "Area HEALTH          0 ! Health and first aid texts",
    "",
    "% End of list",
};

// One file area as the manager keeps it. Areas are listed in the order they
// were created; that is the order of their records in AREAFILE.KV.
struct DemoArea {
  const char* tag;
  const char* description;  // as the manager holds it now
  const char* group;
  const char* path;
  const char* uplink;
  uint32_t files;
  uint32_t bytes;
};

const DemoArea kAreas[] = {
    {"NODELIST", "Weekly nodelist and its difference files", "NETWORK",
     "C:\\FILES\\NODELIST\\", "2:2410/100", 52, 9412311},
    {"LOCAL.UPLOAD", "Uploads from callers, not yet checked", "LOCAL",
     "C:\\FILES\\UPLOAD\\", "", 17, 2210044},
    {"DOS.UTILS", "DOS utilities", "UTILS", "C:\\FILES\\DOSUTIL\\",
     "2:2410/100", 311, 40221870},
    {"PASCAL.SRC", "Pascal sources, units, examples and tutorials", "PROG",
     "C:\\FILES\\PASCAL\\", "2:2410/100", 128, 7730102},
    {"C.SRC", "C source code", "PROG", "C:\\FILES\\CSRC\\", "2:2410/100", 204,
     11893420},
    {"ham.radio", "Amateur radio", "HOBBY", "D:\\HAM\\", "2:2410/117", 66,
     5120977},
    {"SYSOP.TOOLS", "Tools for the sysop only", "LOCAL", "C:\\SYSOP\\", "", 9,
     880345},
    {"GAMES.ADV", "Adventure games", "GAMES", "D:\\GAMES\\ADV\\", "2:2410/117",
     97, 60012555},
    {"TEXTS.DE", "Deutsche Texte", "TEXTS", "D:\\TEXTS\\DE\\", "2:2410/100", 41,
     1203400},
    {"NET.NEWS", "Network news and bulletins", "NETWORK",
     "C:\\FILES\\NETNEWS\\", "2:2410/100", 120, 902113},
    {"LOCAL.CDROM", "Shareware CD-ROM, volume 3", "LOCAL", "E:\\", "", 2410,
     601233000},
    {"WEATHER", "Weather", "HOBBY", "D:\\WEATHER\\", "2:2410/117", 23, 3380211},
    {"ASM.SRC", "Assembler", "PROG", "C:\\FILES\\ASM\\", "2:2410/100", 58,
     2044120},
};
constexpr int kAreaCount = sizeof kAreas / sizeof kAreas[0];

// The order of the index: sorted by tag, whatever the letter case, as the
// manager's area editor keeps it.
const int kIndexOrder[] = {12, 4, 2, 7, 5, 10, 1, 9, 0, 3, 6, 8, 11};

// A DOS date and time, packed as the manager stores them.
uint32_t DosStamp(int year, int month, int day, int hour, int minute) {
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5);
  return date << 16 | time;
}

// Bytes 24-74 are the description; every other field belongs to the
// manager and the tool must carry it through unchanged.
std::string AreaRecord(const DemoArea& a, int number) {
  std::string r(kRecordBytes, '\0');
  PutU16(r, 0, static_cast<uint16_t>(number));
  PutU16(r, 2, a.uplink[0] ? 0x0013 : 0x0201);  // flags
  PutU32(
      r, 4,
      DosStamp(1994 + number % 4, 1 + number % 12, 3 + number, 20, number * 4));
  PutShortString(r, 8, 15, a.group);
  r = WithDescription(r, a.description);
  PutShortString(r, 75, 79, a.path);
  PutShortString(r, 155, 20, "");  // area password
  PutShortString(r, 176, 23, a.uplink);
  PutU32(r, 400, a.files);
  PutU32(r, 404, a.bytes);
  PutU32(r, 408, DosStamp(1997, 10, 28, 3, 15));  // last toss
  r[412] = 'S';                                   // keep files: seven days
  r[413] = 7;
  for (size_t i = 600; i < kRecordBytes; ++i) r[i] = '\xFF';  // reserved
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_home DIR\n");
    return 2;
  }
  const std::string dir = argv[1];

  std::string list;
  for (const char* line : kListLines) list += std::string(line) + "\r\n";

  std::string records;
  for (int k = 0; k < kAreaCount; ++k) records += AreaRecord(kAreas[k], k + 1);

  std::string index;
  for (int k : kIndexOrder)
    index += IndexEntryBytes(
        kAreas[k].tag,
        static_cast<int32_t>(static_cast<size_t>(k) * kRecordBytes));

  const struct {
    const char* name;
    const std::string& bytes;
  } files[] = {
      {"FILEBONE.NA", list},
      {"AREAFILE.KVX", index},
      {"AREAFILE.KV", records},
  };
  for (const auto& f : files) {
    if (!SaveFileBytes(dir + "/" + f.name, f.bytes)) {
      std::fprintf(stderr, "make_demo_home: cannot write %s/%s\n", dir.c_str(),
                   f.name);
      return 1;
    }
  }
  return 0;
}
