// The URL parser of the HTTP access and the query it appends.
#include "TavuroGTest.h"
#include "WS/CWebAccess.h"

namespace {

TEST(WebUrl, SplitsSchemeHostPortAndPath)
{
  struct Case {
    const char* what;
    const wchar_t* url;
    bool ok;
    const wchar_t* host;
    unsigned port;
    const wchar_t* path;
  } cases[] = {
    {"host with a port", L"http://gw.example:8080/tavuro.api.gateway/ORV/alert/get", true, L"gw.example", 8080,
     L"/tavuro.api.gateway/ORV/alert/get"},
    {"host without a port", L"http://gw.example/x", true, L"gw.example", 80, L"/x"},
    {"scheme in capitals", L"HTTP://gw.example/x", true, L"gw.example", 80, L"/x"},
    {"no path", L"http://gw.example", true, L"gw.example", 80, L"/"},
    {"no path but a port", L"http://127.0.0.1:18480", true, L"127.0.0.1", 18480, L"/"},
    {"a query stays in the path", L"http://h/p?a=1", true, L"h", 80, L"/p?a=1"},
    {"a query without a path", L"http://h?a=1", true, L"h", 80, L"/?a=1"},
    {"a fragment is dropped", L"http://h/p#top", true, L"h", 80, L"/p"},
    {"http inside the path changes nothing", L"http://h/docs/http/x", true, L"h", 80, L"/docs/http/x"},
    {"http inside the host changes nothing", L"http://httpgw:81/a", true, L"httpgw", 81, L"/a"},
    {"no scheme is taken as http", L"gw.example:8080/a", true, L"gw.example", 8080, L"/a"},
    {"an IPv6 address", L"http://[::1]:8080/a", true, L"[::1]", 8080, L"/a"},
    {"blanks around the URL", L"  http://h/a  ", true, L"h", 80, L"/a"},
    {"another scheme", L"https://h/a", false, L"", 0, L""},
    {"ftp", L"ftp://h/a", false, L"", 0, L""},
    {"an empty host", L"http:///a", false, L"", 0, L""},
    {"a port that is no number", L"http://h:80a/x", false, L"", 0, L""},
    {"a port beyond 65535", L"http://h:70000/x", false, L"", 0, L""},
    {"port 0", L"http://h:0/x", false, L"", 0, L""},
    {"an empty port", L"http://h:/x", false, L"", 0, L""},
    {"an empty URL", L"", false, L"", 0, L""},
  };
  for (const Case& c : cases) {
    CWebUrl parts;
    bool ok = CWebAccess::SplitUrl(c.url, parts);
    EXPECT_EQ(ok, c.ok) << c.what;
    if (!ok || !c.ok)
      continue;
    EXPECT_EQ(ToUtf8String(parts.host), ToUtf8String(c.host)) << c.what;
    EXPECT_EQ(parts.port, c.port) << c.what;
    EXPECT_EQ(ToUtf8String(parts.path), ToUtf8String(c.path)) << c.what;
  }
}

TEST(WebUrl, QueryEncodesPairsAndLeavesOutNullValues)
{
  struct Case {
    const char* what;
    const wchar_t* path;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> params;
    std::vector<std::string> expected;  // every form the map's order may give
  } cases[] = {
    {"a null value is left out", L"/s", {{L"x", L"1"}, {L"y", L"null"}}, {"/s?x=1"}},
    {"only null values leave a lone question mark", L"/s", {{L"y", L"NULL"}}, {"/s?"}},
    {"no pairs add nothing", L"/s", {}, {"/s"}},
    {"keys and values are encoded", L"/s", {{L"first name", L"D\u00e9nes & Co"}},
     {"/s?first%20name=D%C3%A9nes%20%26%20Co"}},
    {"a path with a query goes on with an ampersand", L"/s?a=1", {{L"b", L"2"}}, {"/s?a=1&b=2"}},
    {"two pairs", L"/s", {{L"a", L"1"}, {L"b", L"2"}}, {"/s?a=1&b=2", "/s?b=2&a=1"}},
  };
  for (const Case& c : cases) {
    CMapStringToString params;
    for (const auto& param : c.params)
      params.SetAt(param.first, param.second);
    std::string query = ToUtf8String(CWebAccess::AppendQuery(c.path, params));
    EXPECT_THAT(c.expected, ::testing::Contains(query)) << c.what;
  }
}

} // namespace
