// The file boundary's one way of opening a descriptor, for the other services of platform/system
// that read a file of their own (the user's folder list). Used only inside platform/system.
#pragma once

#include <sys/types.h>

namespace plat {

// Opens path with the open(2) flags, only if it is a regular file, and without ever waiting on
// it: a FIFO (which waits for its other end for ever) or a device in a file's place is refused
// (errno EINVAL; EISDIR for a folder). The descriptor is closed in started programs and
// blocks as usual once open. -1 with errno set on failure.
int OpenRegularFile(const char* path, int flags, mode_t mode = 0);

}  // namespace plat
