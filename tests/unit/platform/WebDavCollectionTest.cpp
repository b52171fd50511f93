#include "platform/linux/WebDavCollection.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class WebDavCollectionTest : public testing::Test
{
protected:
    void writeNetrc(const QByteArray& contents)
    {
        QFile file(netrc);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    std::variant<WebDavCollection, QString> parse(const QString& setting) const
    {
        return WebDavCollection::parse(setting, netrc);
    }

    QTemporaryDir home;
    QString netrc = home.filePath(u".netrc"_s);
};

TEST_F(WebDavCollectionTest, PlainHttpIsOnlyForThisMachine)
{
    const QList<std::pair<QString, QString>> accepted{
        {u"https://cloud.example.org/remote.php/dav/files/ada/Murmo"_s,
         u"https://cloud.example.org/remote.php/dav/files/ada/Murmo/"_s},
        {u"http://127.0.0.1:8080/dav/"_s, u"http://127.0.0.1:8080/dav/"_s},
        {u"http://localhost/dav"_s, u"http://localhost/dav/"_s},
        {u"http://[::1]:9/dav"_s, u"http://[::1]:9/dav/"_s},
    };
    for (const auto& [setting, url] : accepted) {
        const auto parsed = parse(setting);
        ASSERT_TRUE(std::holds_alternative<WebDavCollection>(parsed)) << qPrintable(setting);
        EXPECT_EQ(std::get<WebDavCollection>(parsed).url.toString(), url);
    }
    for (const QString& refused :
         {u"http://cloud.example.org/dav/"_s, u"ftp://127.0.0.1/dav/"_s, u"Murmo"_s,
          u"https://cloud.example.org/dav/?share=1"_s, QString()}) {
        EXPECT_TRUE(std::holds_alternative<QString>(parse(refused))) << qPrintable(refused);
    }
    const auto insecure = parse(u"http://ada:hunter2@cloud.example.org/dav/"_s);
    ASSERT_TRUE(std::holds_alternative<QString>(insecure));
    EXPECT_FALSE(std::get<QString>(insecure).contains(u"hunter2"_s)) << "passwords never shown";
}

TEST_F(WebDavCollectionTest, LoginComesFromTheUrlElseFromNetrc)
{
    writeNetrc("machine other.example.org login nobody password nothing\n"
               "macdef init\nmachine cloud.example.org login macro password macro\n\n"
               "machine CLOUD.example.org\n  login ada\n  password s3cret\n"
               "default login guest password open\n");
    const auto login = [&](const QString& setting) {
        const auto parsed = parse(setting);
        if (!std::holds_alternative<WebDavCollection>(parsed))
            return u"refused"_s;
        const WebDavCollection& collection = std::get<WebDavCollection>(parsed);
        EXPECT_TRUE(collection.url.userInfo().isEmpty());
        return collection.user + u':' + collection.password;
    };
    EXPECT_EQ(login(u"https://cloud.example.org/dav/"_s), u"ada:s3cret"_s);
    EXPECT_EQ(login(u"https://bob:p%40ss@cloud.example.org/dav/"_s), u"bob:p@ss"_s);
    EXPECT_EQ(login(u"https://elsewhere.example.org/dav/"_s), u"guest:open"_s);
    QFile::remove(netrc);
    EXPECT_EQ(login(u"https://cloud.example.org/dav/"_s), u":"_s);
}

} // namespace
