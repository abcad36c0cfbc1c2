// A lock layer whose every flock fails with ENOLCK, as a CIFS, FUSE or lock-less NFS mount answers: the
// tests preload it (LD_PRELOAD) into a child that plays a workstation on such a share. Locks of fcntl,
// which SQLite takes, are left to the system.
#include <cerrno>

extern "C" int flock(int, int)
{
    errno = ENOLCK;
    return -1;
}
