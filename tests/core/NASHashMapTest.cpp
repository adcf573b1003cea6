// The controller's device map: stable record addresses and a stable listing order.
#include <gtest/gtest.h>

#include "NASHashMap.h"

TEST(NASHashMap, KeepsAddressesAndFirstAnswerOrderWhileGrowing)
{
    NASHashMap map;
    NAS first;
    first.m_hostname = "first";
    NAS* kept = &map.Store("k0", first);
    for (int i = 1; i < 500; ++i) {
        NAS r;
        r.m_hostname = wxString::Format("n%d", i);
        map.Store(wxString::Format("k%d", i), r);
    }
    NAS again;
    again.m_hostname = "again";
    again.m_isWireless = 1;
    EXPECT_EQ(kept, &map.Store("k0", again)); // overwritten in place
    EXPECT_EQ(kept, map.Find("k0"));
    EXPECT_EQ("again", kept->m_hostname);
    EXPECT_EQ(1, kept->m_isWireless); // stored by assignment, which keeps the flag
    ASSERT_EQ(500u, map.size());
    EXPECT_EQ(kept, &map.At(0));
    EXPECT_EQ("n499", map.At(499).m_hostname);
    EXPECT_EQ(nullptr, map.Find("nope"));
}
