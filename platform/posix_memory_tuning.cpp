/*
 * On glibc, raises the mmap threshold to 32 MiB and the trim threshold to 256 MiB; on other C
 * libraries it does nothing.
 */
#include "platform/memory_tuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}
