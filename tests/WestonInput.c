/* A weston module for the Wayland tests. Weston's headless back-end has no
 * seat at all, so that a client gets neither a keyboard nor a pointer and
 * no window ever has the keyboard. This adds one seat with both, and a
 * socket (named by $YIKES_WESTON_INPUT) through which a test presses keys
 * and clicks: they then come to the program from the compositor as from a
 * user, with the compositor's keyboard focus, serials and modifiers.
 *
 * One connection a batch: lines of
 *   key CODE 1|0    a key (Linux input code) pressed or released
 *   click X Y       a left click at (X, Y) of the surface with the keyboard
 * and when the test has written all, the answer "ok" once each is sent to
 * its client, after which the connection closes. */
#define _GNU_SOURCE /* accept4 */
#include <errno.h>
#include <libweston/libweston.h>
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

/* Exported by libweston, declared only in its private headers. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]);

struct input {
  struct weston_seat seat;
  struct weston_compositor* compositor;
};

struct batch {
  struct input* input;
  struct wl_event_source* source;
  int fd;
  char line[256];
  size_t length;
};

static void click(struct input* input, float x, float y) {
  struct weston_keyboard* keyboard = weston_seat_get_keyboard(&input->seat);
  if (keyboard == NULL || keyboard->focus == NULL || wl_list_empty(&keyboard->focus->views)) {
    weston_log("yikes input: a click with no surface focused\n");
    return;
  }
  struct weston_view* view = wl_container_of(keyboard->focus->views.next, view, surface_link);
  float gx = 0, gy = 0;
  weston_view_to_global_float(view, x, y, &gx, &gy);
  struct timespec time;
  weston_compositor_get_time(&time);
  notify_motion_absolute(&input->seat, &time, gx, gy);
  notify_pointer_frame(&input->seat);
  notify_button(&input->seat, &time, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
  notify_pointer_frame(&input->seat);
  notify_button(&input->seat, &time, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
  notify_pointer_frame(&input->seat);
}

static void run(struct input* input, const char* line) {
  unsigned code = 0, pressed = 0;
  float x = 0, y = 0;
  if (sscanf(line, "key %u %u", &code, &pressed) == 2) {
    struct timespec time;
    weston_compositor_get_time(&time);
    notify_key(&input->seat, &time, code,
               pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
               STATE_UPDATE_AUTOMATIC);
  } else if (sscanf(line, "click %f %f", &x, &y) == 2) {
    click(input, x, y);
  } else {
    weston_log("yikes input: unknown command '%s'\n", line);
  }
}

static void end_batch(struct batch* batch, int answer) {
  if (answer) {
    /* What the commands sent is queued to the clients: out before the
     * answer lets the test ask its client for it. */
    wl_display_flush_clients(batch->input->compositor->wl_display);
    if (write(batch->fd, "ok\n", 3) != 3) weston_log("yikes input: cannot answer\n");
  }
  wl_event_source_remove(batch->source);
  close(batch->fd);
  free(batch);
}

static int batch_readable(int fd, uint32_t mask, void* data) {
  struct batch* batch = data;
  (void)mask;
  char buffer[512];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  if (got <= 0) {
    end_batch(batch, got == 0);
    return 0;
  }
  for (ssize_t i = 0; i < got; ++i) {
    if (buffer[i] != '\n') {
      if (batch->length + 1 < sizeof batch->line) batch->line[batch->length++] = buffer[i];
      continue;
    }
    batch->line[batch->length] = '\0';
    run(batch->input, batch->line);
    batch->length = 0;
  }
  return 0;
}

static int listener_readable(int fd, uint32_t mask, void* data) {
  struct input* input = data;
  (void)mask;
  const int client = accept4(fd, NULL, NULL, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (client < 0) return 0;
  struct batch* batch = calloc(1, sizeof *batch);
  if (batch == NULL) {
    close(client);
    return 0;
  }
  batch->input = input;
  batch->fd = client;
  batch->source = wl_event_loop_add_fd(wl_display_get_event_loop(input->compositor->wl_display),
                                       client, WL_EVENT_READABLE, batch_readable, batch);
  return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
  (void)argc;
  (void)argv;
  const char* path = getenv("YIKES_WESTON_INPUT");
  if (path == NULL || strlen(path) >= sizeof(((struct sockaddr_un*)0)->sun_path)) {
    weston_log("yikes input: YIKES_WESTON_INPUT names no socket\n");
    return -1;
  }
  struct input* input = calloc(1, sizeof *input);
  if (input == NULL) return -1;
  input->compositor = compositor;
  weston_seat_init(&input->seat, compositor, "default");
  weston_seat_init_pointer(&input->seat);
  /* The compositor's keymap: its rules, "us" unless told otherwise. */
  weston_seat_init_keyboard(&input->seat, NULL);

  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  struct sockaddr_un address = {.sun_family = AF_UNIX};
  strcpy(address.sun_path, path);
  unlink(path);
  if (fd < 0 || bind(fd, (struct sockaddr*)&address, sizeof address) < 0 || listen(fd, 4) < 0) {
    weston_log("yikes input: cannot listen on %s\n", path);
    return -1;
  }
  wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), fd, WL_EVENT_READABLE,
                       listener_readable, input);
  return 0;
}
