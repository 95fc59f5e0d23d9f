// The body scripts' results as each browser engine hands them over: a value
// (Qt WebEngine) or its JSON text (WebView2).
#include <QTest>

#include "posting/PageScripts.h"

using korvex::posting::PageBody;
using korvex::posting::PageBodyFromJson;
using korvex::posting::PageBodyFromValue;

class TestPageScripts : public QObject {
    Q_OBJECT

private slots:
    void listenedFormFromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("comment");
        const QByteArray whole =
            R"({"address":"http://a/s","action":"http://a/p","call":"JA1ABC","freq":"7024.5","style":"QRP","mode":"CW",)"
            R"("qth":"\u6771\u4eac","comment":"UP 1"})";
        QTest::newRow("the listener's message") << whole << true << "JA1ABC"
                                                << "UP 1";
        QTest::newRow("a field more is no harm")
            << QByteArray(whole).replace("}", R"(,"extra":"x"})") << true << "JA1ABC"
            << "UP 1";
        QTest::newRow("a field missing")
            << QByteArray(whole).replace(R"("comment":"UP 1")", R"("c":"UP 1")") << false << ""
            << "";
        QTest::newRow("no action") << QByteArray(whole).replace("\"action\":\"http://a/p\",", "") << false
                                   << ""
                                   << "";
        QTest::newRow("a number for a text")
            << QByteArray(whole).replace(R"("call":"JA1ABC")", R"("call":7)") << false << ""
            << "";
        QTest::newRow("not JSON") << QByteArray("JA1ABC,7024.5") << false << ""
                                  << "";
        QTest::newRow("an array") << QByteArray(R"(["JA1ABC"])") << false << ""
                                  << "";
        QTest::newRow("empty") << QByteArray() << false << ""
                               << "";
        QTest::newRow("cut short") << whole.left(whole.size() - 3) << false << ""
                                   << "";
    }

    void listenedFormFromJson() {
        QFETCH(QByteArray, json);
        QFETCH(bool, read);
        QFETCH(QString, call);
        QFETCH(QString, comment);
        const auto listened = korvex::posting::ListenedFormFromJson(json);
        QCOMPARE(listened.has_value(), read);
        if (read) {
            QCOMPARE(listened->action, QStringLiteral("http://a/p"));
            const korvex::posting::SubmittedForm* form = &listened->form;
            QCOMPARE(form->address, QStringLiteral("http://a/s"));
            QCOMPARE(form->callSign, call);
            QCOMPARE(form->frequency, QStringLiteral("7024.5"));
            QCOMPARE(form->style, QStringLiteral("QRP"));
            QCOMPARE(form->mode, QStringLiteral("CW"));
            QCOMPARE(form->qth, QString::fromUtf8("東京"));
            QCOMPARE(form->comment, comment);
        }
    }

    void bodyFromJson_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("html");
        QTest::newRow("address and body")
            << QByteArray("[\"http://a.example/x\",\"<p>b</p>\"]") << true << "http://a.example/x"
            << "<p>b</p>";
        QTest::newRow("escapes and Japanese")
            << QByteArray("[\"u\",\"<a href=\\\"q\\\">\\u6771\\u4eac\\n</a>\"]") << true << "u"
            << QString::fromUtf8("<a href=\"q\">東京\n</a>");
        QTest::newRow("UTF-8 as it is")
            << QByteArray("[\"u\",\"\xe6\x9d\xb1\"]") << true << "u" << QString::fromUtf8("東");
        QTest::newRow("no body") << QByteArray("null") << false << ""
                                 << "";
        QTest::newRow("script failed: empty") << QByteArray() << false << ""
                                              << "";
        QTest::newRow("one item") << QByteArray("[\"u\"]") << false << ""
                                  << "";
        QTest::newRow("three items") << QByteArray("[\"u\",\"b\",\"c\"]") << false << ""
                                     << "";
        QTest::newRow("not texts") << QByteArray("[1,\"b\"]") << false << ""
                                   << "";
        QTest::newRow("a text alone") << QByteArray("\"u\"") << false << ""
                                      << "";
        QTest::newRow("an object") << QByteArray("{\"a\":\"u\",\"b\":\"x\"}") << false << ""
                                   << "";
        QTest::newRow("two values") << QByteArray("[\"u\",\"b\"],[\"v\",\"c\"]") << false << ""
                                    << "";
        QTest::newRow("closes the wrapper") << QByteArray("\"u\"],[\"v\"") << false << ""
                                            << "";
        QTest::newRow("cut short") << QByteArray("[\"u\",\"b") << false << ""
                                   << "";
    }

    void bodyFromJson() {
        QFETCH(QByteArray, json);
        QFETCH(bool, read);
        QFETCH(QString, address);
        QFETCH(QString, html);
        const std::optional<PageBody> body = PageBodyFromJson(json);
        QCOMPARE(body.has_value(), read);
        if (read) {
            QCOMPARE(body->address, address);
            QCOMPARE(body->html, html);
        }
    }

    void bodyFromValue() {
        const auto body = PageBodyFromValue(QVariantList{QStringLiteral("u"), QStringLiteral("b")});
        QVERIFY(body.has_value());
        QCOMPARE(body->address, QStringLiteral("u"));
        QCOMPARE(body->html, QStringLiteral("b"));
        QVERIFY(!PageBodyFromValue(QVariant()).has_value());
        QVERIFY(!PageBodyFromValue(QStringLiteral("b")).has_value());
        QVERIFY(!PageBodyFromValue(QVariantList{QStringLiteral("u")}).has_value());
    }

    // The write script carries the page text only as a JSON literal: a quote,
    // a backslash or a line break in the text is escaped, so no text can end
    // the string or the call and run script of its own.
    void writeScriptQuotesTheText() {
        const QString html = QStringLiteral("<p>\"]);alert(1)//\\\"\n</p>") + QChar(0x2028);
        const QString script =
            korvex::posting::WriteBodyScript({QStringLiteral("http://a.example/'x"), html});
        // The text as JSON writes it: quote, backslash and line break escaped,
        // the line separator as it is (JavaScript takes it inside a string).
        const QString expected = QStringLiteral(
            "(function (a) { if (location.href === a[0] && document.body) document.body.innerHTML = a[1]; "
            "})([\"http://a.example/'x\",\"<p>\\\"]);alert(1)//\\\\\\\"\\n</p>\u2028\"])");
        QCOMPARE(script, expected);
    }
};

QTEST_GUILESS_MAIN(TestPageScripts)
#include "TestPageScripts.moc"
