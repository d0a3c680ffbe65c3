#include "bench/floor_console.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "bench/floor_files.h"
#include "platform/code_page_tables.h"

/* 01h-1Fh, the PC's picture glyphs; 00h is a space and 7Fh a house. */
static const char* const kLow[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

/* Each byte's UTF-8, made once for the code page in effect. */
struct Glyph {
  uint8_t len;
  char bytes[3];
};
static struct Glyph g_glyph[256];

static size_t g_pending = 0;
static uint8_t g_bytes[16 * 1024]; /* the longest run is some 300 bytes */
static volatile sig_atomic_t g_break = 0;

static void OnBreak(int signal_number) {
  (void)signal_number;
  g_break = 1;
}

static void OnRepeat(int signal_number) { (void)signal_number; }

static void SetGlyph(int b, const char* utf8) {
  g_glyph[b].len = (uint8_t)strlen(utf8);
  memcpy(g_glyph[b].bytes, utf8, g_glyph[b].len);
}

static void MakeGlyphs(void) {
  const char* name = getenv("DO_ZOZE_CODEPAGE");
  const int number = name && *name ? atoi(name) : 437;
  const struct CodePageTable* table = NULL;
  for (size_t k = 0; k < kCodePageCount; ++k)
    if (kCodePageTables[k].number == number) table = &kCodePageTables[k];
  if (!table) {
    errno = EINVAL;
    FloorFail("DO_ZOZE_CODEPAGE");
  }
  for (int b = 0; b < 32; ++b) SetGlyph(b, kLow[b]);
  for (int b = 32; b < 127; ++b)
    g_glyph[b].len = 1, g_glyph[b].bytes[0] = (char)b;
  SetGlyph(127, "⌂");
  for (int b = 128; b < 256; ++b) SetGlyph(b, table->high[b - 128]);
  const char controls[] = "\r\n\a\b";
  for (const char* c = controls; *c; ++c)
    g_glyph[(uint8_t)*c].len = 1, g_glyph[(uint8_t)*c].bytes[0] = *c;
}

static void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(signal_number, &sa, NULL);
}

void FloorConsoleStart(void) {
  const char* term = getenv("TERM");
  if (isatty(2) && term && *term && strcmp(term, "dumb") != 0) {
    errno = ENOTSUP;
    FloorFail("a console on a terminal");
  }
  MakeGlyphs();
  Handle(SIGINT, OnBreak);
  Handle(SIGURG, OnRepeat);
  struct sigevent ev;
  memset(&ev, 0, sizeof ev);
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = SIGURG;
  timer_t repeat;
  (void)timer_create(CLOCK_MONOTONIC, &ev, &repeat);
}

/* Room for `len` more bytes. */
static uint8_t* Room(size_t len) {
  if (len > sizeof g_bytes - g_pending) FloorShow();
  return g_bytes + g_pending;
}

void FloorSay(const char* text) {
  const size_t len = strlen(text);
  memcpy(Room(len), text, len);
  g_pending += len;
}

/* The high bit of each of the eight bytes of `w` that is not 20h to 7Eh;
 * the lowest bit set is always a failing byte's (a borrow runs towards the
 * higher bytes only, so a byte above a failing one may show as failing). */
static uint64_t NotPrintable(uint64_t w) {
  const uint64_t ones = 0x0101010101010101ull;
  const uint64_t del = w ^ (0x7F * ones);
  return (w | (w - 0x20 * ones) | (del - ones)) & 0x8080808080808080ull;
}

void FloorSayFileText(const uint8_t* text, size_t len) {
  uint8_t* out = Room(len * 3 + 8); /* whole words and glyphs written ahead */
  size_t i = 0;
  while (i < len) {
    if (len - i >= 8) {
      /* The text's first byte the word's lowest, on any machine: the
       * first failing byte is then the lowest bit set. */
      uint64_t w;
      memcpy(&w, text + i, 8);
      memcpy(out, &w, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
      w = __builtin_bswap64(w);
#endif
      const uint64_t failing = NotPrintable(w);
      if (failing == 0) {
        i += 8, out += 8;
        continue;
      }
      /* The bytes before the first failing one are already in place. */
      const size_t run = (size_t)__builtin_ctzll(failing) / 8;
      i += run, out += run;
    }
    const struct Glyph* g = &g_glyph[text[i++]];
    memcpy(out, g->bytes, 3);
    out += g->len;
  }
  g_pending = (size_t)(out - g_bytes);
}

void FloorSayName(const uint8_t* name, size_t len) {
  for (size_t i = 0; i < len; ++i)
    if (name[i] < 0x20 || name[i] > 0x7E) {
      errno = EINVAL;
      FloorFail("show a name outside printable ASCII");
    }
  memcpy(Room(len), name, len);
  g_pending += len;
}

void FloorSayNumber(unsigned n) {
  char digits[16];
  const int len = snprintf(digits, sizeof digits, "%u", n);
  memcpy(Room((size_t)len), digits, (size_t)len);
  g_pending += (size_t)len;
}

void FloorShow(void) {
  /* Tested even with nothing pending; a Ctrl-C during the loop below takes effect at the next
     call. */
  if (g_break) FloorFail("the run: Ctrl-C");
  size_t done = 0;
  while (done < g_pending) {
    const ssize_t w = write(2, g_bytes + done, g_pending - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) FloorFail("console write");
    /* After a short write, say 200 of 300 bytes, the next pass sends the other 100. */
    done += (size_t)w;
  }
  g_pending = 0;
}
