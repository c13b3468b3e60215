// Videos and sounds of the three kinds the web uses (webm, mp4, ogg), made
// here with ffmpeg from a test pattern, served from 127.0.0.1 and started by
// a click in the page: they play, with no sound device to play to.
#include <gtest/gtest.h>

#include <string>

#include "tests/FakeInput.h"
#include "tests/GtkTestKit.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

class Media : public Browsing {
 protected:
  // Two seconds of a moving pattern and a tone, encoded as `arguments` say.
  static std::string Make(const std::string& name, const std::string& arguments) {
    const std::string path = std::string(g_get_tmp_dir()) + "/" + name;
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=160x120:rate=25:duration=2 "
        "-f lavfi -i sine=frequency=440:duration=2 " +
        arguments + " " + path;
    gint status = 0;
    GError* error = nullptr;
    gchar* errors = nullptr;
    if (!g_spawn_command_line_sync(command.c_str(), nullptr, &errors, &status, &error) ||
        !g_spawn_check_wait_status(status, nullptr)) {
      ADD_FAILURE() << command << ": " << (error ? error->message : errors ? errors : "");
      g_clear_error(&error);
    }
    g_free(errors);
    return Contents(path);
  }

  // Serves the file whole or the part a Range asks for, as a media server does.
  void ServeMedia(const std::string& path, std::string body, std::string type) {
    server.Handle(path, [body = std::move(body), type = std::move(type)](SoupServerMessage* msg) {
      SoupMessageHeaders* in = soup_server_message_get_request_headers(msg);
      SoupMessageHeaders* out = soup_server_message_get_response_headers(msg);
      soup_message_headers_replace(out, "Accept-Ranges", "bytes");
      SoupRange* ranges = nullptr;
      int count = 0;
      if (soup_message_headers_get_ranges(in, static_cast<goffset>(body.size()), &ranges, &count)) {
        const goffset start = ranges[0].start, end = ranges[0].end;
        soup_message_headers_free_ranges(in, ranges);
        soup_message_headers_set_content_range(out, start, end, static_cast<goffset>(body.size()));
        soup_server_message_set_status(msg, 206, nullptr);
        soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, body.data() + start,
                                         static_cast<gsize>(end - start + 1));
        return;
      }
      soup_server_message_set_status(msg, 200, nullptr);
      soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, body.data(),
                                       body.size());
    });
  }

  // Opens a page with the element, clicks in it to start it (a page may not
  // start sound by itself), and waits until it has played a while.
  void ClickToPlay(const std::string& element) {
    server.Serve("/play", "<style>html,body{margin:0;height:100%;background:#fff}</style>" +
                              element +
                              "<script>document.body.onclick = () => media.play();</script>");
    Open(server.Url("/play"));
    Click(*Glib::wrap(GTK_WIDGET(browser.View())));
    ASSERT_TRUE(RunUntil([&] { return Eval(browser.View(), "media.currentTime > 0.2") == "true"; }))
        << "error " << Eval(browser.View(), "media.error && media.error.message")
        << ", ready state " << Eval(browser.View(), "media.readyState") << ", paused "
        << Eval(browser.View(), "media.paused");
  }

  double CurrentTime() { return std::stod(Eval(browser.View(), "media.currentTime")); }

  void ExpectPlaying() {
    EXPECT_EQ(Eval(browser.View(), "String(media.error)"), "null");
    EXPECT_EQ(Eval(browser.View(), "media.paused"), "false")
        << "at " << Eval(browser.View(), "media.currentTime") << " of "
        << Eval(browser.View(), "media.duration") << ", ended "
        << Eval(browser.View(), "media.ended");
  }

  // A second of the main loop.
  static void Wait(int ms) {
    RunUntil([] { return false; }, ms);
  }
};

TEST_F(Media, EachKindOfVideoPlaysOnAClick) {
  const struct {
    const char *file, *type, *encoding;
  } kinds[] = {
      {"clip.webm", "video/webm", "-c:v libvpx -b:v 200k -c:a libopus"},
      {"clip.mp4", "video/mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart"},
      {"clip.ogv", "video/ogg", "-c:v libtheora -c:a libvorbis"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.file);
    ServeMedia(std::string("/") + kind.file, Make(kind.file, kind.encoding), kind.type);
    ClickToPlay(std::string("<video id=media loop style='width:320px;height:240px' src='/") +
                kind.file + "'></video>");
    const double first = CurrentTime();
    GtkWidget* view = GTK_WIDGET(browser.View());
    const TShot before = ShotOf(view);
    Wait(1000);
    const TShot after = ShotOf(view);
    SaveScreenshot(std::string("playing-") + kind.file);
    EXPECT_GT(CurrentTime(), first + 0.3);
    ExpectPlaying();
    ASSERT_FALSE(before.Rgb.empty());
    EXPECT_FALSE(before == after) << "the picture stood still";
  }
}

TEST_F(Media, OggSoundPlaysOnAClick) {
  ServeMedia("/tone.ogg", Make("tone.ogg", "-map 1 -c:a libvorbis"), "audio/ogg");
  ClickToPlay("<audio id=media loop src='/tone.ogg'></audio>");
  const double first = CurrentTime();
  Wait(1000);
  EXPECT_GT(CurrentTime(), first + 0.3);
  ExpectPlaying();
}

}  // namespace
}  // namespace yikes::test
