#include <cstdlib>
#include <gtest/gtest.h>

#include "AudioDecoder.h"
#include "Base64.h"
#include "ScriptedUpstream.h"
#include "ServerHarness.h"
#include "TempDirectory.h"
#include "Upstream.h"
#include "UpstreamSpeechEngine.h"
#include "WavFile.h"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

const std::string key = "sk-test-4f1c9a";

Json dictation(double seconds, std::optional<std::string> lang = {},
               std::optional<std::string> style = {})
{
    Json body = {{"audio", Base64::encode(WavFile::tone(seconds, 44100, 2))}, {"ext", "wav"}};
    if (lang) {
        body["lang"] = *lang;
    }
    if (style) {
        body["style"] = *style;
    }
    return body;
}

std::uint32_t little(const std::string& bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// A transcription upstream of its own for each test, behind the real server.
struct Fixture
{
    explicit Fixture(std::chrono::milliseconds timeout = 20s)
        : upstream("the transcription service", {scripted.url(), key, timeout})
        , engine(upstream, "whisper-large-v3")
    {}

    ScriptedUpstream scripted;
    Upstream upstream;
    UpstreamSpeechEngine engine;
    ServerHarness server{engine};
    std::string token = server.registerDevice("DEVICE-A");

    ServerHarness::Reply dictate(const Json& body)
    {
        return server.post("/api/dictate", body, token);
    }
};

TEST(UpstreamTranscriptionTest, TheUpstreamGetsTheRecordingLanguageStyleModelAndKey)
{
    Fixture f;
    f.scripted.scriptJson(R"({"text": " Can you call me back on Monday", "language": "en"})");
    f.scripted.scriptJson(R"({"text": "ну, короче, я завтра приду на встречу"})");

    const auto english = f.dictate(dictation(1.5, "en", "Short and formal."));
    EXPECT_EQ(english.status, 200);
    EXPECT_EQ(english.body, (Json{{"text", "Can you call me back on Monday?"},
                                  {"raw", "Can you call me back on Monday"},
                                  {"category", "question"}}));
    const auto russian = f.dictate(dictation(0.5, "ru"));
    EXPECT_EQ(russian.status, 200);
    EXPECT_EQ(russian.text("text"), "Я завтра приду на встречу.");
    EXPECT_EQ(russian.text("raw"), "ну, короче, я завтра приду на встречу");

    const auto received = f.scripted.received();
    ASSERT_EQ(received.size(), 2u);
    const auto& first = received[0];
    EXPECT_EQ(first.path, "/v1/audio/transcriptions");
    EXPECT_EQ(first.header("Authorization"), "Bearer " + key);
    EXPECT_EQ(std::tuple(first.field("model"), first.field("language"), first.field("prompt"),
                         first.field("response_format")),
              std::tuple("whisper-large-v3", "en", "Short and formal.", "json"));
    ASSERT_EQ(first.fields.count("file"), 1u);
    EXPECT_EQ(first.fields.find("file")->second.filename, "speech.wav");
    // 44.1 kHz stereo goes up as 16 kHz mono WAV, with the plain 44-byte header.
    const std::string wav = first.field("file");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4) + wav.substr(8, 4), "RIFFWAVE");
    EXPECT_EQ(little(wav, 22, 2), 1u);
    EXPECT_EQ(little(wav, 24, 4), 16000u);
    EXPECT_EQ(wav.size(), 44u + little(wav, 40, 4));
    EXPECT_NEAR(static_cast<double>(little(wav, 40, 4)), 1.5 * 16000 * 2, 64);
    // No language or style asked for, none sent.
    EXPECT_EQ(received[1].field("language"), "ru");
    EXPECT_EQ(received[1].fields.count("prompt"), 0u);
}

TEST(UpstreamTranscriptionTest, UpstreamFailuresAre502SilenceIs422AndNothingIsSentTwice)
{
    Fixture f(2s);
    struct Case
    {
        ScriptedUpstream::Reply reply;
        int status;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{200, R"({"text": "  \n "})"}, 422, "no speech"},
        {{200, R"({"text": "[BLANK_AUDIO]"})"}, 422, "no speech"},
        {{500, R"({"error": {"message": "CUDA out of memory"}})"},
         502,
         "the transcription service answered 500: CUDA out of memory"},
        {{503, "<html>Bad\r\nGateway</html>"}, 502, "answered 503: <html>Bad  Gateway</html>"},
        {{200, "{\"text\": \"unterminated"}, 502, "not JSON"},
        {{200, R"({"segments": []})"}, 502, "without a transcript"},
        {{200, "", true}, 502, "did not answer within 2 s"},
    };
    for (const auto& c : cases) {
        f.scripted.script(c.reply);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto reply = f.dictate(dictation(0.5));
        EXPECT_EQ(reply.status, cases[i].status) << i;
        EXPECT_NE(reply.text("error").find(cases[i].error), std::string::npos)
            << i << ": " << reply.body;
        EXPECT_EQ(f.scripted.received().size(), i + 1) << "an upload was sent again";
    }

    std::string gone;
    {
        ScriptedUpstream closed;
        gone = closed.url();
    }
    Upstream unreachable("the transcription service", {gone, key, 2s});
    UpstreamSpeechEngine engine(unreachable, "whisper-1");
    ServerHarness server(engine);
    const auto reply =
        server.post("/api/dictate", dictation(0.5), server.registerDevice("DEVICE-A"));
    EXPECT_EQ(reply.status, 502);
    EXPECT_EQ(reply.text("error"), "the transcription service at " + gone + " cannot be reached");
}

// The key and the recording go only to a server whose certificate the system trusts for its
// name.
TEST(UpstreamTranscriptionTest, AnHttpsUpstreamIsUsedOnlyWhenItsCertificateIsTrusted)
{
    TempDirectory directory;
    const auto cert = directory.path() / "cert.pem";
    const auto privateKey = directory.path() / "key.pem";
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
                                "/CN=localhost -addext subjectAltName=DNS:localhost -keyout " +
                                privateKey.string() + " -out " + cert.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    httplib::SSLServer service(cert.c_str(), privateKey.c_str());
    std::vector<std::string> keys;
    service.Post(R"(/.*)", [&](const httplib::Request& request, httplib::Response& response) {
        keys.push_back(request.get_header_value("Authorization"));
        response.set_content(R"({"text": "over TLS"})", "application/json");
    });
    const int port = service.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { service.listen_after_bind(); });

    Upstream upstream("the transcription service",
                      {"https://localhost:" + std::to_string(port), key, 20s});
    UpstreamSpeechEngine engine(upstream, "whisper-1");
    ServerHarness server(engine);
    const std::string token = server.registerDevice("DEVICE-A");
    const auto refused = server.post("/api/dictate", dictation(0.5), token);
    EXPECT_EQ(refused.status, 502);
    EXPECT_NE(refused.text("error").find("TLS certificate that cannot be verified"),
              std::string::npos)
        << refused.body;
    EXPECT_TRUE(keys.empty());
    // OpenSSL takes the trusted certificates from here when it is set.
    setenv("SSL_CERT_FILE", cert.c_str(), 1);
    const auto trusted = server.post("/api/dictate", dictation(0.5), token);
    unsetenv("SSL_CERT_FILE");
    EXPECT_EQ(trusted.body, (Json{{"text", "Over TLS."}, {"raw", "over TLS"}}));
    EXPECT_EQ(keys, std::vector<std::string>{"Bearer " + key});
    service.stop();
    serving.join();
}

TEST(UpstreamTranscriptionTest, AddressesArePlainHttpOnlyOnThisMachine)
{
    const auto endpoint = [](const std::string& url) {
        return Upstream("x", {url, "", 1s}).address("audio/transcriptions");
    };
    EXPECT_EQ(endpoint("http://127.0.0.1:8080"), "http://127.0.0.1:8080/v1/audio/transcriptions");
    EXPECT_EQ(endpoint("http://localhost:8080/"), "http://localhost:8080/v1/audio/transcriptions");
    EXPECT_EQ(endpoint("http://[::1]:9000/openai/v1/"),
              "http://[::1]:9000/openai/v1/audio/transcriptions");
    EXPECT_EQ(endpoint("https://api.example.com/v1"),
              "https://api.example.com/v1/audio/transcriptions");
    EXPECT_EQ(endpoint("http://127.8.9.10"), "http://127.8.9.10/v1/audio/transcriptions");
    for (const char* refused :
         {"http://192.168.1.20:8080", "http://example.com", "http://127.0.0.1.example.com",
          "ftp://127.0.0.1", "127.0.0.1:8080", "https://user:secret@api.example.com",
          "https://api.example.com/v1?key=1", "http://127.0.0.1:0", "http://127.0.0.1:99999",
          "http://:8080", "https://[::1"}) {
        EXPECT_THROW(endpoint(refused), std::invalid_argument) << refused;
    }
}

} // namespace
