/*
 * Feeds route tables in the Linux text format to the parser and checks which of them count as a
 * network connection.
 */
#include "platform/network/SystemReachability.h"

#include <gtest/gtest.h>

namespace {
constexpr const char* HEADER = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
}

TEST(SystemReachability, OnlyAnUpRouteThroughAnInterfaceOtherThanLoopbackCounts)
{
    struct Case
    {
        const char* name;
        std::string table;
        bool routed;
    };
    // The fourth column holds the flags in hexadecimal, and its lowest bit marks a route that is
    // up: 0003 has it, 0002 does not. A header alone or broken lines must give false.
    const Case cases[] = {
        {"empty table", HEADER, false},
        {"default route", std::string(HEADER) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n", true},
        {"loopback only", std::string(HEADER) + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", false},
        {"route down", std::string(HEADER) + "eth0\t00000000\t0102A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", false},
        {"garbage", std::string(HEADER) + "eth0\n\n x y z\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::RouteTableHasRoute(c.table), c.routed) << c.name;
}
