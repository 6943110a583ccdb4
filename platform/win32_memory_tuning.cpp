// Windows' heap keeps freed blocks for reuse by itself.
#include "platform/memory_tuning.h"

void keepFreedMemoryForReuse() {}
