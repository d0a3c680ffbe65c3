/*
 * Collects console text in one static buffer and writes it to descriptor 2 on FloorShow, or sooner
 * when the next piece would not fit; text given before FloorConsoleStart turns the console on is
 * dropped.
 */
#include "bench/floor_console.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "bench/floor_files.h"

static int g_on = 0;
static size_t g_pending = 0;
static uint8_t g_bytes[16 * 1024]; /* the longest run is some 300 bytes */
static volatile sig_atomic_t g_break = 0;

static void OnBreak(int signal_number) {
  (void)signal_number;
  g_break = 1;
}

void FloorConsoleStart(int on) {
  g_on = on;
  if (!on) return;
  (void)isatty(2);
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnBreak;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, NULL);
}

static void Add(const void* bytes, size_t len) {
  /* With 16,380 of the 16,384 bytes pending, a 10-byte piece sends those out first and then starts
     at 0. */
  if (len > sizeof g_bytes - g_pending) FloorShow();
  memcpy(g_bytes + g_pending, bytes, len);
  g_pending += len;
}

void FloorSay(const char* text) {
  if (g_on) Add(text, strlen(text));
}

void FloorSayFileText(const uint8_t* text, size_t len) {
  if (!g_on) return;
  for (size_t i = 0; i < len; ++i)
    if (text[i] < 0x20 || text[i] > 0x7E) {
      errno = EINVAL;
      FloorFail("show a byte outside printable ASCII");
    }
  Add(text, len);
}

void FloorSayNumber(unsigned n) {
  if (!g_on) return;
  char digits[16];
  const int len = snprintf(digits, sizeof digits, "%u", n);
  Add(digits, (size_t)len);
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
