// The program's own lines on stderr, in one form: "vorlund: <text>", one line each, written
// whole and flushed at once, so that they stand in order between the lines of the audio
// layer ("Audio: ..."), of ffmpeg and of the --gl-debug report ("GL: ...").
// Errors that end the process at once go through fatal_error.h instead.
#pragma once

#if defined(__GNUC__)
#define VORLUND_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define VORLUND_PRINTF_FORMAT
#endif

// Something is missing or failed: the run goes on with less, or ends with its exit status.
void warn(const char* format, ...) VORLUND_PRINTF_FORMAT;

// What a run did that the viewer asked for: a capture's start and end, a reload, a save.
void inform(const char* format, ...) VORLUND_PRINTF_FORMAT;

#undef VORLUND_PRINTF_FORMAT
