// The software renderer allocates and frees large blocks on every draw. With glibc's
// defaults the top of the heap would go back to the system after each, and page faults
// would grow it again, which costs more than many a draw; glibc is told to keep it.
// Other C libraries are left as they are.
#pragma once

void keepFreedMemoryForReuse();
