#pragma once
// Tests run as the superuser too, whom file permissions do not bind. While a CDacOverrideDropped
// lives, the calling thread (and every thread it starts) runs without the two capabilities that
// let it read and write any file, so a mode 000 file is refused as it is for any user. For a user
// without them nothing changes.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace tavlero_test {

class CDacOverrideDropped {
public:
    CDacOverrideDropped() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) return;
        m_saved = data[0].effective;
        constexpr std::uint32_t mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if ((data[0].effective & mask) == 0) return;
        data[0].effective &= ~mask;
        m_dropped = ::syscall(SYS_capset, &header, data) == 0;
        EXPECT_TRUE(m_dropped) << "cannot drop the file-permission override";
    }
    ~CDacOverrideDropped() {
        if (!m_dropped) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) return;
        data[0].effective = m_saved;
        ::syscall(SYS_capset, &header, data);
    }
    CDacOverrideDropped(const CDacOverrideDropped&) = delete;
    CDacOverrideDropped& operator=(const CDacOverrideDropped&) = delete;

private:
    bool m_dropped = false;
    std::uint32_t m_saved = 0;
};

}  // namespace tavlero_test
