// libvorbis 1.3.7 divides by zero while decoding some damaged files (in its residue
// decoding; found by fuzzing). Every call into it runs under this guard: an integer
// division fault inside the call (POSIX: SIGFPE; Windows: the division exception) ends that
// call instead of the process, and the decoder counts the file as damaged. Jumping out of
// the library leaves the decoding state half-updated, which is why nothing is decoded from
// that file afterwards; freeing it stays safe.
#pragma once

#include <type_traits>

// Runs `call(context)`; false when it faulted. The call must hold no objects to destroy.
bool runWithoutFault(void (*call)(const void*), const void* context);

// Runs `call` (plain calls into the library, no objects to destroy); false when it faulted.
template <typename Call>
bool withoutFault(Call&& call) {
  using Plain = std::remove_cvref_t<Call>;
  return runWithoutFault([](const void* context) { (*static_cast<const Plain*>(context))(); }, &call);
}
