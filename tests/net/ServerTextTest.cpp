// The three forms of server text: a bare host as always, "http://" + host, "https://" + host.

#include "net/RequestText.h"

#include <gtest/gtest.h>

using modWININET::detail::Scheme;
using modWININET::detail::urlHost;

TEST(ServerText, AcceptsABareHostOrAHostAfterHttpOrHttps) {
    struct Row {
        const char* why;
        std::u16string text;
        Scheme scheme;
        std::string host;  // as it goes into the URL
        std::string name;  // as a message names it
    };
    const Row rows[] = {
        {"a bare host name is plain HTTP as always", u"mail.example.org", Scheme::Http, "mail.example.org",
         "mail.example.org"},
        {"a bare IPv4 address", u"127.0.0.1", Scheme::Http, "127.0.0.1", "127.0.0.1"},
        {"a bare IPv6 literal gets its brackets in the URL", u"::1", Scheme::Http, "[::1]", "::1"},
        {"http:// names plain HTTP", u"http://mail.example.org", Scheme::Http, "mail.example.org", "mail.example.org"},
        {"https:// names TLS", u"https://mail.example.org", Scheme::Https, "mail.example.org", "mail.example.org"},
        {"the scheme in any letter case", u"HtTpS://mail.example.org", Scheme::Https, "mail.example.org",
         "mail.example.org"},
        {"one trailing slash, as a browser's address bar shows it", u"https://mail.example.org/", Scheme::Https,
         "mail.example.org", "mail.example.org"},
        {"an IPv6 literal in brackets after a scheme", u"https://[::1]", Scheme::Https, "[::1]", "::1"},
        {"brackets and a trailing slash", u"http://[fe80::1]/", Scheme::Http, "[fe80::1]", "fe80::1"},
        {"the host's own letter case is kept", u"https://Mail.Example.ORG", Scheme::Https, "Mail.Example.ORG",
         "Mail.Example.ORG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const auto address = urlHost(row.text);
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->scheme, row.scheme);
        EXPECT_EQ(address->host, row.host);
        EXPECT_EQ(address->name, row.name);
    }
}

TEST(ServerText, RefusesAnythingElseAfterAScheme) {
    struct Row {
        const char* why;
        std::u16string text;
    };
    const Row rows[] = {
        {"a scheme alone", u"https://"},
        {"a slash alone after the scheme", u"https:///"},
        {"two trailing slashes", u"https://mail.example.org//"},
        {"a path", u"https://mail.example.org/contacts"},
        {"a port: the port box holds it", u"https://mail.example.org:443"},
        {"user information", u"https://user@mail.example.org"},
        {"user and password", u"https://user:secret@mail.example.org"},
        {"a bare IPv6 literal after a scheme reads as a port", u"https://::1"},
        {"an IPv6 literal with a port", u"https://[::1]:443"},
        {"brackets around IPv4", u"https://[127.0.0.1]"},
        {"empty brackets", u"https://[]"},
        {"a query", u"https://mail.example.org?x"},
        {"a fragment", u"https://mail.example.org#x"},
        {"a blank after the scheme", u"https:// mail.example.org"},
        {"a blank before the scheme", u" https://mail.example.org"},
        {"another scheme", u"ftp://mail.example.org"},
        {"a scheme without its slashes", u"https:mail.example.org"},
        {"a backslash for a slash", u"https:\\\\mail.example.org"},
        {"a control character", u"https://mail.example.org\r\n"},
        {"a bare host with a slash, refused as always", u"mail.example.org/"},
        {"nothing at all", u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_FALSE(urlHost(row.text).has_value());
    }
}
