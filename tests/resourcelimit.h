#pragma once
// While they live, one of the process's resource limits is lowered: writes
// past a file size fail as they do on a full disk, allocations past an
// address space as they do where memory runs out.
#include <sys/resource.h>

class ResourceLimit {
public:
    ResourceLimit(int resource, rlim_t value)
        : m_resource(resource)
    {
        m_ok = getrlimit(m_resource, &m_old) == 0;
        struct rlimit lowered = m_old;
        lowered.rlim_cur = value;
        m_ok = m_ok && setrlimit(m_resource, &lowered) == 0;
    }
    ~ResourceLimit() { setrlimit(m_resource, &m_old); }
    ResourceLimit(const ResourceLimit &) = delete;
    ResourceLimit &operator=(const ResourceLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    int m_resource;
    struct rlimit m_old {};
    bool m_ok = false;
};

// The signal the system sends on a write past the limit is left as it is:
// the programs themselves must live through it (SurviveFileSizeLimit).
class FileSizeLimit : public ResourceLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
        : ResourceLimit(RLIMIT_FSIZE, bytes)
    {
    }
};

class AddressSpaceLimit : public ResourceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes)
        : ResourceLimit(RLIMIT_AS, bytes)
    {
    }
};
