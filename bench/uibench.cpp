// What the user feels, timed through a real X server: Xvfb of its own, the
// windows in child processes of this program, input sent with XTest and the
// end of each case read from XDamage, which reports a repaint only once it
// has reached the server's screen. Prints one JSON object.
//
//   step       a click on the cell bar's arrow until the canvas is painted,
//              against the same click on a bare QScrollBar that does nothing
//   magnifier  an arrow key on the canvas until the canvas and the open
//              magnifier (x8) are painted, against the key without it
//   paste      "Wklej Obraz" with an 8000 x 8000 PNG offered by xclip until
//              the canvas is painted, against QImageReader decoding the bytes
//   frames     Ctrl+PgDn or Ctrl+PgUp over an STI of 256 x 256 sprite frames
//              until the canvas is painted, against the same over the same
//              frames as PNG files
//   startup    the program started until its first paint, against a minimal
//              Qt Widgets window of the same size, and that window with a
//              line of text; and each one's peak resident memory
//   stifolder  the program started with --frames on a folder of 20,000 STI
//              files until its first paint, which shows the set's first
//              frame; and its peak resident memory
//
// The cases are interleaved repetition by repetition; medians are reported.

#include "pictures/pictureload.h"
#include "bench/benchframes.h"
#include "bench/benchpictures.h"
#include "tests/xserver.h"
#include "ui/fileinput.h"
#include "ui/magnifier.h"
#include "ui/tarvelin.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace tarvelin;

namespace {

using Clock = std::chrono::steady_clock;

// Both times come from the steady clock, so a change of the system time during a run cannot bend a
// figure; the fraction of a microsecond is kept.
double microseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Sorts its own copy, so the caller's list keeps the order of the repetitions. An even count
// averages the middle two: {3, 1, 2, 10} sorts to {1, 2, 3, 10} and gives 2.5.
double median(std::vector<double> values)
{
    // Not a number rather than zero, so that a case that never ran cannot pass for a fast one.
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value a share q of the values lie below, between the nearest two.
double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t below = size_t(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// Each repetition's a over its b: the two were measured one right after
// the other, so a change of the machine's speed between repetitions moves
// both.
std::vector<double> pairRatios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ratios.push_back(a[i] / b[i]);
    return ratios;
}

// std::exit does not unwind the stack, so the destructors of running Process objects are skipped;
// their children are killed by the parent-death signal set in Process::start.
[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "tarvelin-uibench: %s\n", why.c_str());
    std::exit(1);
}

// ---- The child side: one window, then its places on one line of stdout.

QRect globalRect(const QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// The global centre of one part of the bar. QScrollBar keeps initStyleOption protected, so the
// option is filled by hand from the bar's public state before the style is asked where the part
// lies.
QPoint arrow(QScrollBar *bar, QStyle::SubControl which)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, which, bar);
    return bar->mapToGlobal(r.center());
}

// Writes the line that parseReady takes apart: the window id, two points, the number of
// rectangles, then x, y, width and height of each. One rectangle gives, for instance, "ready 77 10
// 20 290 20 1 5 10 289 19". Both ends must change together.
void report(const QWidget *window, QPoint a, QPoint b, const std::vector<QRect> &watched)
{
    std::printf("ready %lu %d %d %d %d %zu", static_cast<unsigned long>(window->winId()), a.x(), a.y(), b.x(), b.y(),
                watched.size());
    for (const QRect &r : watched)
        std::printf(" %d %d %d %d", r.x(), r.y(), r.width(), r.height());
    std::printf("\n");
    // Stdout is a pipe here and therefore fully buffered; without the flush the line would stay in
    // the child while the parent waits for it.
    std::fflush(stdout);
}

// A frame set's window opens frames, the STI file or the PNG folder, as
// Ctrl+F does.
int runChild(const QString &mode, QPoint at, const QString &programDir, const QString &frames)
{
    std::unique_ptr<QWidget> window;
    std::function<void()> ready;
    if (mode == QLatin1String("bare")) {
        // The yardstick: the same bar, alone, with a handler that does nothing.
        window = std::make_unique<QWidget>();
        window->resize(300, 40);
        auto *bar = new QScrollBar(Qt::Horizontal, window.get());
        bar->setGeometry(5, 10, 289, 19);
        bar->setRange(0, 100000);
        // The middle of the range, so that a click on either arrow has room to change the value.
        // At an end, a step would change nothing and the parent would wait in vain for a repaint.
        bar->setValue(50000);
        bar->setSingleStep(ScrollBar::SingleStep);
        bar->setPageStep(ScrollBar::PageStep);
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [](int) {});
        // Holds the window by reference, which is sound because the event loop runs inside this
        // function and ends before its locals do.
        ready = [&window, bar] {
            report(window.get(), arrow(bar, QStyle::SC_ScrollBarSubLine), arrow(bar, QStyle::SC_ScrollBarAddLine),
                   {globalRect(bar)});
        };
    } else {
        auto *tarvelin = new Tarvelin(programDir, Tarvelin::Feedback{[](const QString &) {}, [] {}});
        window.reset(tarvelin);
        Workspace &model = tarvelin->workspace();
        if (!frames.isEmpty()) {
            // A set that does not open ends the child with 1. The parent then reads the end of the
            // pipe instead of a ready line, and fails at once rather than after its 30 s.
            tarvelin->fileInput().openFrames({frames});
            if (!tarvelin->fileInput().frames().isOpen())
                return 1;
        } else if (mode != QLatin1String("paste")) {
            // Each mode but paste starts with an image and a shadow of 200 x 150, made with
            // different second arguments; paste starts without them, so its canvas first gets a
            // picture from the clipboard.
            if (!model.pasteImage(blobs(QSize(200, 150), 0.4)) || !model.pasteShadow(blobs(QSize(200, 150), 2.1)))
                return 1;
        }
        // These three are found by object name, so the strings must stay equal to the names the
        // window gives its widgets; findChild returns null for a name it does not find.
        auto *canvas = tarvelin->findChild<QWidget *>(QStringLiteral("WorkImage"));
        auto *bar = tarvelin->findChild<QScrollBar *>(QStringLiteral("HScroll"));
        auto *paste = tarvelin->findChild<QPushButton *>(QStringLiteral("btn_PasteImage"));
        // The places are worked out when this runs, not now: before the window is shown and laid
        // out, the global positions would not yet be the ones on the screen.
        ready = [tarvelin, canvas, bar, paste, mode] {
            if (mode == QLatin1String("window")) {
                report(tarvelin, arrow(bar, QStyle::SC_ScrollBarSubLine), arrow(bar, QStyle::SC_ScrollBarAddLine),
                       {globalRect(canvas)});
            } else if (mode == QLatin1String("paste")) {
                const QPoint button = paste->mapToGlobal(paste->rect().center());
                report(tarvelin, button, button, {globalRect(canvas)});
            } else {
                std::vector<QRect> watched{globalRect(canvas)};
                // The second rectangle exists only with the magnifier open. It makes Screen::drawn
                // wait for both repaints, and its absence tells the parent that the magnifier is
                // not there.
                if (tarvelin->magnifier())
                    watched.push_back(globalRect(tarvelin->magnifier()->view()));
                const QPoint middle = globalRect(canvas).center();
                report(tarvelin, middle, middle, watched);
            }
        };
        // The X focus only picks the window; within it Qt hands an arrow key to the widget with
        // the focus, which has to be the canvas for the key to move anything there.
        if (mode == QLatin1String("nudge") || mode == QLatin1String("magnifier"))
            canvas->setFocus();
    }
    window->move(at);
    window->show();
    if (mode == QLatin1String("magnifier")) {
        // The cast holds because only the bare mode builds another kind of widget.
        auto *tarvelin = static_cast<Tarvelin *>(window.get());
        tarvelin->toggleMagnifier();
        tarvelin->magnifier()->setZoom(Magnifier::MaxZoom);
        // Below the window, where the screen has room and nothing covers it.
        tarvelin->magnifier()->move(at + QPoint(0, window->frameGeometry().height() + 20));
    }
    // Report once the windows are shown and painted.
    QTimer::singleShot(700, window.get(), ready);
    // The loop runs until Process::stop signals the child.
    return QApplication::exec();
}

// ---- The parent side.

struct Process
{
    pid_t pid = -1;
    int out = -1;
    // The child's peak resident memory, once it has been stopped.
    double peakMB = 0;

    Process() = default;
    // A copy would signal the same process and close the same descriptor a second time.
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    ~Process() { stop(); }

    // Runs args[0] with exactly the given environment. execve does not search PATH, so it must be
    // a path, and a variable missing from env is missing in the child. With quiet the child's
    // stderr is dropped as well.
    void start(const std::vector<std::string> &args, const std::vector<std::string> &env, bool quiet = false)
    {
        std::vector<char *> argv, envp;
        // The pointer lists refer to the characters of these copies, so neither the vectors nor
        // their strings may change until execve. They are built before the fork, which leaves
        // little but system calls for the child.
        std::vector<std::string> a = args, e = env;
        for (std::string &s : a)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (std::string &s : e)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0)
            fail("no pipe");
        // Noted before the fork for the check below: if the parent dies before prctl takes effect,
        // no death signal will come, but getppid() then no longer gives this number and the child
        // leaves by itself.
        const pid_t parent = getpid();
        pid = fork();
        if (pid < 0)
            fail("no fork");
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(fds[1], STDOUT_FILENO);
            if (quiet)
                dup2(null, STDERR_FILENO);
            // Keeps the bench's X connection and the pipes of other children out of the new
            // program. It must follow the dup2 calls, which still need the descriptors closed
            // here.
            for (int fd = 3; fd < 1024; ++fd)
                close(fd);
            execve(argv[0], argv.data(), envp.data());
            // Reached only if execve failed. _exit skips the exit handlers and stdio buffers
            // copied from the parent, which a plain exit would run and write a second time.
            _exit(127);
        }
        // With the write end still open here, reading would never meet the end of the pipe after
        // the child has gone, and line() would sit out its whole timeout.
        close(fds[1]);
        out = fds[0];
    }

    // One line of the child's stdout, or nothing within the time.
    std::optional<std::string> line(int timeoutMs)
    {
        std::string text;
        pollfd reading{out, POLLIN, 0};
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            // The cast drops the fraction of a millisecond, so the last stretch comes out as 0;
            // waiting at least 1 ms keeps poll from spinning through it.
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            if (poll(&reading, 1, std::max(left, 1)) <= 0)
                continue;
            char c;
            // Single bytes, so nothing after the newline is taken from the pipe. A read of 0 means
            // the child closed its stdout; a half-finished line is then thrown away.
            if (read(out, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return text;
            text += c;
        }
        return std::nullopt;
    }

    void stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            rusage used{};
            pid_t ended = 0;
            for (int i = 0; i < 300 && (ended = wait4(pid, nullptr, WNOHANG, &used)) == 0; ++i)
                usleep(10000);
            if (ended == 0) {
                kill(pid, SIGKILL);
                wait4(pid, nullptr, 0, &used);
            }
            peakMB = double(used.ru_maxrss) / 1024;
        }
        pid = -1;
        if (out >= 0)
            close(out);
        out = -1;
    }
};

// A window of a child, as it reported itself.
struct Shown
{
    // The X window that gets the input focus before keys are sent.
    xcb_window_t window = 0;
    // Where to click, in root coordinates: the bar's two arrows, back then forward, or the paste
    // button twice.
    QPoint a, b;
    // The areas that must all be repainted before a case counts as finished, in root coordinates
    // like the damage events.
    std::vector<QRect> watched;
};

// Reads the fixed part first, then walks the rectangles. %n stores how many characters were used
// but does not count in sscanf's result, so a complete head gives 6 and a complete rectangle 4;
// anything less ends the bench with the line in the message.
Shown parseReady(const std::string &line)
{
    Shown shown;
    unsigned long window = 0;
    int ax, ay, bx, by, consumed = 0;
    size_t count = 0;
    if (std::sscanf(line.c_str(), "ready %lu %d %d %d %d %zu%n", &window, &ax, &ay, &bx, &by, &count, &consumed) < 6)
        fail("a window did not report itself: " + line);
    shown.window = xcb_window_t(window);
    shown.a = QPoint(ax, ay);
    shown.b = QPoint(bx, by);
    const char *rest = line.c_str() + consumed;
    for (size_t i = 0; i < count; ++i) {
        int x, y, w, h, n = 0;
        if (std::sscanf(rest, " %d %d %d %d%n", &x, &y, &w, &h, &n) < 4)
            fail("a window reported too few rectangles: " + line);
        shown.watched.emplace_back(x, y, w, h);
        // Moves past the rectangle just read, so the next round begins at the space before the
        // following one.
        rest += n;
    }
    return shown;
}

// The bench's own connection to the server: XTest for input, one damage
// object on the root window, which reports what any window draws.
class Screen
{
public:
    explicit Screen(const QByteArray &display)
    {
        m_c = xcb_connect(display.constData(), nullptr);
        // xcb_connect returns an object even when it fails, so the error has to be asked for and
        // null is no test.
        if (xcb_connection_has_error(m_c))
            fail("no connection to " + display.toStdString());
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // These replies belong to the connection's cache and must not be freed, unlike the ones
        // returned by the _reply calls.
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        const xcb_query_extension_reply_t *test = xcb_get_extension_data(m_c, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            fail("the X server has no DAMAGE or XTEST");
        // The server assigns each extension its event numbers, so the code to look for is known
        // only at run time.
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // DAMAGE wants the version agreed on before its other requests. The answer itself is not
        // needed, only waited for and freed.
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        const xcb_damage_damage_t watch = xcb_generate_id(m_c);
        // Raw rectangles bring an event for each piece of drawing. The other levels report only
        // growth of a damaged region, so they would need that region emptied between repetitions.
        xcb_damage_create(m_c, watch, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        // XTest sends keycodes, which depend on the server's keyboard map, so the keysyms are
        // looked up once here and not inside a timed stretch.
        m_right = keycode(0xff53);
        m_left = keycode(0xff51);
        m_control = keycode(0xffe3);
        m_pageDown = keycode(0xff56);
        m_pageUp = keycode(0xff55);
        xcb_flush(m_c);
    }
    ~Screen() { xcb_disconnect(m_c); }

    xcb_keycode_t rightKey() const { return m_right; }
    xcb_keycode_t leftKey() const { return m_left; }
    xcb_keycode_t controlKey() const { return m_control; }
    xcb_keycode_t pageDownKey() const { return m_pageDown; }
    xcb_keycode_t pageUpKey() const { return m_pageUp; }

    void pointTo(QPoint at)
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(at.x()), qint16(at.y()), 0);
        // xcb collects requests in a buffer of its own; unflushed, the input would stay there
        // while the clock runs. The other senders flush for the same reason.
        xcb_flush(m_c);
    }
    void button(bool press)
    {
        // The event acts wherever the pointer is, so pointTo has to come first; the zero
        // coordinates are not used for a button.
        xcb_test_fake_input(m_c, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }
    void key(xcb_keycode_t code, bool press)
    {
        xcb_test_fake_input(m_c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }
    void focus(xcb_window_t window)
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    // The window that owns the clipboard, or 0 if there is none or a request failed. The paste
    // case compares two of these answers to see that xclip has taken over.
    xcb_window_t clipboardOwner()
    {
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, 9, "CLIPBOARD"), nullptr);
        if (!atom)
            return 0;
        xcb_get_selection_owner_reply_t *owner =
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, atom->atom), nullptr);
        free(atom);
        const xcb_window_t window = owner ? owner->owner : 0;
        free(owner);
        return window;
    }

    // Waits until every rectangle has been drawn on; returns when the last
    // of them was, or nothing within the time.
    std::optional<Clock::time_point> drawn(const std::vector<QRect> &rects, int timeoutMs)
    {
        // One mark for each rectangle, since the repaints may arrive in any order and one event
        // may touch several. With the canvas drawn after 3 ms and the magnifier after 5 ms, the
        // result is the 5 ms moment. Events already queued would count too, so callers run
        // settle() before they start the clock.
        std::vector<bool> hit(rects.size(), false);
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::optional<Clock::time_point> last;
        while (!std::all_of(hit.begin(), hit.end(), [](bool h) { return h; })) {
            const std::optional<QRect> area = next(end);
            if (!area)
                return std::nullopt;
            for (size_t i = 0; i < rects.size(); ++i)
                if (!hit[i] && rects[i].intersects(*area)) {
                    hit[i] = true;
                    // The time is taken on this side as the event is read, so it can be compared
                    // with the starting time from the same clock.
                    last = Clock::now();
                }
        }
        return last;
    }

    // Any drawing at all; its time.
    std::optional<Clock::time_point> anything(int timeoutMs)
    {
        if (!next(Clock::now() + std::chrono::milliseconds(timeoutMs)))
            return std::nullopt;
        return Clock::now();
    }

    // Until nothing has been drawn for quietMs (at most for limitMs).
    void settle(int quietMs = 60, int limitMs = 3000)
    {
        const auto limit = Clock::now() + std::chrono::milliseconds(limitMs);
        while (Clock::now() < limit) {
            // Each drawing starts the quiet stretch afresh: with 60 ms, drawing at 0, 40 and 90 ms
            // ends the wait at 150 ms. The overall limit keeps a window that never stops painting
            // from holding the bench. Along the way the queued events are used up, which the timed
            // waits rely on.
            const auto quietEnd = std::min(limit, Clock::now() + std::chrono::milliseconds(quietMs));
            if (!next(quietEnd))
                return;
        }
    }

private:
    // The area of the next damage event, or nothing once end has passed; events of other kinds are
    // dropped on the way.
    std::optional<QRect> next(Clock::time_point end)
    {
        for (;;) {
            // The queue is emptied before poll is called, because xcb may already have read events
            // from the socket; poll would then see nothing there and sleep although an event is
            // waiting.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                // The top bit only marks an event sent by another client, so it is masked off
                // before the comparison.
                const bool damage = (event->response_type & 0x7f) == m_damageEvent;
                QRect area;
                if (damage) {
                    const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                    area = QRect(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
                }
                free(event);
                if (damage)
                    return area;
            }
            // On a broken connection xcb_poll_for_event keeps returning null, so without this
            // check a lost server would look like a picture that was not drawn.
            if (xcb_connection_has_error(m_c))
                fail("the X server went away");
            const auto now = Clock::now();
            if (now >= end)
                return std::nullopt;
            pollfd reading{xcb_get_file_descriptor(m_c), POLLIN, 0};
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count());
            // Wakes as soon as data arrives, so the timeout affects only how late a fruitless wait
            // ends, not the times measured.
            poll(&reading, 1, std::max(left, 1));
        }
    }

    // Finds the key that carries a keysym. The reply is a table with one row for each keycode,
    // starting at the lowest: with min_keycode 8, a match in row 3 is keycode 11. All columns of a
    // row are searched, and the first matching row wins.
    xcb_keycode_t keycode(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, quint8(count)), nullptr);
        if (!map)
            fail("no keyboard mapping");
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            for (int j = 0; j < map->keysyms_per_keycode; ++j)
                if (syms[i * map->keysyms_per_keycode + j] == keysym)
                    found = xcb_keycode_t(setup->min_keycode + i);
        free(map);
        if (!found)
            fail("no key for a key the bench sends");
        return found;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    quint8 m_damageEvent = 0;
    xcb_keycode_t m_right = 0, m_left = 0, m_control = 0, m_pageDown = 0, m_pageUp = 0;
};

struct Bench
{
    // The bench itself, started again for its windows; the program under test; the minimal window;
    // and the directory handed to Tarvelin.
    std::string self, program, minimal, programDir;
    // The whole environment of each child, since nothing is inherited beside it.
    std::vector<std::string> env;
    Screen &screen;

    // Starts a window and returns once it has reported itself, with its places in *shown. The
    // window lives as long as the returned pointer, so the caller must hold on to it while
    // measuring.
    std::unique_ptr<Process> child(const char *mode, QPoint at, Shown *shown, const QString &frames = {})
    {
        auto process = std::make_unique<Process>();
        // The order is the one main() reads back: mode, x, y, program directory, then the frames
        // if there are any.
        std::vector<std::string> args{self, "--child", mode, std::to_string(at.x()), std::to_string(at.y()), programDir};
        if (!frames.isEmpty())
            args.push_back(frames.toStdString());
        process->start(args, env);
        const std::optional<std::string> line = process->line(30000);
        if (!line)
            fail(std::string("the ") + mode + " window did not show within 30 s");
        *shown = parseReady(*line);
        return process;
    }

    // A click (press: the bar steps on the press) until the watched
    // rectangles are drawn.
    double click(const Shown &shown, bool second)
    {
        // Moving the pointer can repaint what lies under it, so it moves first and the screen
        // settles before the clock starts.
        screen.pointTo(second ? shown.b : shown.a);
        screen.settle();
        const auto from = Clock::now();
        screen.button(true);
        const auto to = screen.drawn(shown.watched, 5000);
        // Released as soon as the step is drawn, because a scroll bar repeats its step while the
        // arrow is held. The settling after it takes in the repaint that the release causes, which
        // would otherwise end the next measurement early.
        screen.button(false);
        screen.settle();
        if (!to)
            fail("a click was not drawn within 5 s");
        return microseconds(from, *to);
    }

    // A key pressed until the watched rectangles are drawn. A modifier to
    // hold (0 for none) goes down before the time starts, as a hand holds
    // it over several presses.
    double press(const Shown &shown, xcb_keycode_t key, xcb_keycode_t held, const char *what)
    {
        screen.focus(shown.window);
        if (held)
            screen.key(held, true);
        screen.settle();
        const auto from = Clock::now();
        screen.key(key, true);
        const auto to = screen.drawn(shown.watched, 5000);
        // Keys go up before the result is checked, the held one last, so that no key is still down
        // when the next window gets the focus.
        screen.key(key, false);
        if (held)
            screen.key(held, false);
        screen.settle();
        if (!to)
            fail(std::string(what) + " was not drawn within 5 s");
        return microseconds(from, *to);
    }

    double nudge(const Shown &shown, bool second)
    {
        // The two directions are opposite arrow keys, so a pair of nudges brings the picture back.
        return press(shown, second ? screen.leftKey() : screen.rightKey(), 0, "a nudge");
    }

    // Ctrl+PgDn, or Ctrl+PgUp with back.
    double frameStep(const Shown &shown, bool back)
    {
        return press(shown, back ? screen.pageUpKey() : screen.pageDownKey(), screen.controlKey(), "a frame step");
    }

    struct Started
    {
        double us, peakMB;
    };
    // The command started until its first paint reaches the screen; its
    // peak memory is taken once it has been stopped, a moment later.
    Started startup(const std::vector<std::string> &command, int timeoutMs = 30000)
    {
        screen.settle();
        Process process;
        const auto from = Clock::now();
        process.start(command, env);
        const auto to = screen.anything(timeoutMs);
        if (!to)
            fail(command.front() + " painted nothing in time");
        screen.settle(150);
        process.stop();
        screen.settle(150);
        return {microseconds(from, *to), process.peakMB};
    }
};

// The phase shifts the shapes, so two calls with different phases give different pictures.
QByteArray bigPng(double phase)
{
    // A sprite sheet's kind of content: flat key colour around shapes with
    // smooth shading, which PNG packs as such pictures are packed.
    QImage image(8000, 8000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double wave = std::sin(y * 0.013 + phase);
        for (int x = 0; x < image.width(); ++x) {
            // Cells of 97 x 89 pixels alternate like a chessboard, and a sine wave cuts into the
            // coloured ones. With phase 0.3, x = 100, y = 0 lies in cell 1 + 0, which is odd, and
            // the sine is about 0.68, so the pixel becomes (12, 0, 3); x = 0, y = 0 is in an even
            // cell and gets the key colour (255, 0, 255).
            const bool inside = ((x / 97 + y / 89) & 1) && std::sin(x * 0.021 + wave) > -0.3;
            line[x] = inside ? qRgb((x >> 3) & 0xff, (y >> 4) & 0xff, ((x + y) >> 5) & 0xff) : qRgb(255, 0, 255);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        fail("the test picture could not be encoded");
    return bytes;
}

// The yardstick for a paste. Making the reader is timed along with the reading, while filling the
// buffer is not; the null check comes after the clock has stopped.
double decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto from = Clock::now();
    QImageReader reader(&buffer, "png");
    const QImage image = reader.read();
    const auto to = Clock::now();
    if (image.isNull())
        fail("QImageReader did not decode the test picture: " + reader.errorString().toStdString());
    return microseconds(from, to);
}

std::string exeDir()
{
    char path[4096];
    // readlink adds no terminating zero, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        fail("cannot find the bench's own path");
    path[n] = 0;
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

// A fixed number of decimals: 1.23456 with 3 gives "1.235". A median of nothing would print as
// nan, which JSON does not know, so figures are added only for cases that ran.
std::string figure(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int runParent(int argc, char **argv, const std::set<std::string> &cases)
{
    const auto wanted = [&](const char *name) { return cases.empty() || cases.count(name); };
    QCoreApplication app(argc, argv);
    XServer x({QStringLiteral("xclip")}, QStringLiteral("2200x1400x24"));
    if (!x.missing().isEmpty() || !x.error().isEmpty())
        fail((x.missing() + x.error()).toStdString());
    Screen screen(x.display());

    const std::string dir = exeDir();
    QTemporaryDir config;
    Bench bench{dir + "/tarvelin-uibench", dir + "/../tarvelin", dir + "/tarvelin-uibench-minimal", dir + "/..",
                {"DISPLAY=" + x.display().toStdString(), "QT_QPA_PLATFORM=xcb",
                 "XDG_CONFIG_HOME=" + config.path().toStdString(), "HOME=" + config.path().toStdString(),
                 "XDG_RUNTIME_DIR=" + config.path().toStdString(),
                 "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")},
                screen};
    if (const char *fonts = getenv("FONTCONFIG_PATH"))
        bench.env.push_back(std::string("FONTCONFIG_PATH=") + fonts);

    // Start-up first, on an empty screen, so that nothing else draws.
    // The minimal window with one line of text shows what the fonts cost
    // any window that draws text: the bare window never loads them.
    std::vector<double> started, startedMinimal, startedText, startedMB, startedTextMB;
    for (int i = 0; i < 21 && wanted("startup"); ++i) {
        const Bench::Started program = bench.startup({bench.program});
        startedMinimal.push_back(bench.startup({bench.minimal}).us);
        const Bench::Started text = bench.startup({bench.minimal, "--text"});
        started.push_back(program.us);
        startedMB.push_back(program.peakMB);
        startedText.push_back(text.us);
        startedTextMB.push_back(text.peakMB);
    }

    // A folder of 20,000 STI files of 8 subimages of 64 x 48 sprites with
    // application data, as BM_StiFolderSet's, opened from the command line.
    std::vector<double> folderOpened, folderMB;
    if (wanted("stifolder")) {
        QTemporaryDir folder;
        QList<StiFrame> frames;
        for (int i = 0; i < 8; ++i) {
            QImage frame = sprite(QSize(64, 48), 0.25 + 0.02 * i).convertToFormat(QImage::Format_ARGB32);
            // The key transparent, the colours cut down to fit one palette.
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const QRgb c = frame.pixel(x, y);
                    frame.setPixel(x, y, c == qRgb(255, 0, 255) ? 0u : qRgb(qRed(c) & 0xe0, qGreen(c) & 0xc0, qBlue(c) & 0xc0));
                }
            frames.append({frame, {-32, -40 + i}, QByteArray(16, char(i))});
        }
        const Result<QByteArray> made = makeSti(frames);
        if (!made)
            fail(made.message().toStdString());
        for (int i = 0; i < 20000; ++i) {
            QFile file(QDir(folder.path()).filePath(QStringLiteral("obj_%1.sti").arg(i)));
            if (!file.open(QIODevice::WriteOnly) || file.write(made.value()) != made->size())
                fail("the STI files could not be written");
        }
        for (int i = 0; i < 3; ++i) {
            const Bench::Started opened =
                bench.startup({bench.program, "--frames", folder.path().toStdString()}, 120000);
            folderOpened.push_back(opened.us);
            folderMB.push_back(opened.peakMB);
        }
    }

    std::vector<double> window, bare, nudge, nudgeMagnifier;
    if (wanted("step") || wanted("magnifier")) {
        Shown bareShown, windowShown, nudgeShown, magnifierShown;
        const auto bareChild = bench.child("bare", QPoint(0, 0), &bareShown);
        const auto windowChild = bench.child("window", QPoint(0, 60), &windowShown);
        const auto nudgeChild = bench.child("nudge", QPoint(700, 60), &nudgeShown);
        const auto magnifierChild = bench.child("magnifier", QPoint(1400, 60), &magnifierShown);
        if (magnifierShown.watched.size() < 2)
            fail("the magnifier did not open");
        screen.settle(200);
        for (int i = 0; i < 49; ++i) {
            const bool back = i & 1;
            bare.push_back(bench.click(bareShown, !back));
            window.push_back(bench.click(windowShown, !back));
            nudge.push_back(bench.nudge(nudgeShown, back));
            nudgeMagnifier.push_back(bench.nudge(magnifierShown, back));
        }
    }

    std::vector<double> pasted, decoded;
    if (wanted("paste")) {
        QTemporaryDir pictures;
        const QByteArray png[2] = {bigPng(0.3), bigPng(1.9)};
        const QString file[2] = {pictures.filePath(QStringLiteral("a.png")), pictures.filePath(QStringLiteral("b.png"))};
        for (int i = 0; i < 2; ++i) {
            QFile out(file[i]);
            if (!out.open(QIODevice::WriteOnly) || out.write(png[i]) != png[i].size())
                fail("the test picture could not be written");
        }
        applyPictureMemoryLimit();
        Shown pasteShown;
        const auto pasteChild = bench.child("paste", QPoint(0, 60), &pasteShown);
        screen.settle(200);
        const std::string xclip = x.tool(QStringLiteral("xclip")).toStdString();
        for (int i = 0; i < 6; ++i) {
            Process offer;
            const xcb_window_t before = screen.clipboardOwner();
            offer.start({xclip, "-quiet", "-selection", "clipboard", "-t", "image/png", "-i",
                         file[i & 1].toStdString()},
                        bench.env, true);
            for (int wait = 0; wait < 500 && screen.clipboardOwner() == before; ++wait)
                usleep(10000);
            if (screen.clipboardOwner() == before)
                fail("xclip did not take the clipboard");
            screen.pointTo(pasteShown.a);
            screen.settle();
            screen.button(true);
            const auto from = Clock::now();
            screen.button(false);
            const auto to = screen.drawn(pasteShown.watched, 60000);
            if (!to)
                fail("the paste was not drawn within 60 s");
            pasted.push_back(microseconds(from, *to));
            screen.settle(300, 20000);
            decoded.push_back(decode(png[i & 1]));
        }
    }

    // The two windows in turn, to and fro over the whole set, a frame a
    // step.
    std::vector<double> stiStepped, pngStepped;
    if (wanted("frames")) {
        constexpr int frameCount = 8;
        QTemporaryDir folder;
        const FrameFiles files = writeFrameFiles(folder.path(), glowFrames(256, frameCount));
        if (!files.error.isEmpty())
            fail(files.error.toStdString());
        Shown stiShown, pngShown;
        const auto stiChild = bench.child("frames", QPoint(0, 60), &stiShown, files.sti);
        const auto pngChild = bench.child("frames", QPoint(700, 60), &pngShown, files.pngFolder);
        screen.settle(200);
        for (int i = 0; i < 49; ++i) {
            const bool back = (i / (frameCount - 1)) & 1;
            stiStepped.push_back(bench.frameStep(stiShown, back));
            pngStepped.push_back(bench.frameStep(pngShown, back));
        }
    }

    const auto ratio = [](const std::vector<double> &a, const std::vector<double> &b) { return median(a) / median(b); };
    // One line a figure, the last without a comma.
    std::vector<std::string> lines;
    const auto add = [&](const char *name, const std::string &value) {
        lines.push_back(std::string("  \"") + name + "\": " + value);
    };
    // A figure of pairs: the median of their ratios, and the ratios' first
    // and third quartile and extremes as its spread.
    const auto addPairs = [&](const char *name, const std::vector<double> &a, const std::vector<double> &b) {
        const std::vector<double> r = pairRatios(a, b);
        add(name, figure(median(r), 3));
        add((std::string(name) + "_spread").c_str(),
            "{\"q1\": " + figure(quantile(r, 0.25), 3) + ", \"q3\": " + figure(quantile(r, 0.75), 3) +
                ", \"min\": " + figure(quantile(r, 0), 3) + ", \"max\": " + figure(quantile(r, 1), 3) + "}");
    };
    if (!window.empty()) {
        addPairs("step_ratio", window, bare);
        add("step_window_us", figure(median(window), 1));
        add("step_bare_us", figure(median(bare), 1));
        add("magnifier_ratio", figure(ratio(nudgeMagnifier, nudge), 3));
        add("nudge_magnifier_us", figure(median(nudgeMagnifier), 1));
        add("nudge_us", figure(median(nudge), 1));
    }
    if (!pasted.empty()) {
        add("paste_ratio", figure(ratio(pasted, decoded), 3));
        add("paste_us", figure(median(pasted), 0));
        add("decode_us", figure(median(decoded), 0));
    }
    if (!stiStepped.empty()) {
        add("frame_step_ratio", figure(ratio(stiStepped, pngStepped), 3));
        add("frame_step_sti_us", figure(median(stiStepped), 1));
        add("frame_step_png_us", figure(median(pngStepped), 1));
    }
    if (!started.empty()) {
        add("startup_ratio", figure(ratio(started, startedMinimal), 3));
        add("startup_us", figure(median(started), 0));
        add("startup_minimal_us", figure(median(startedMinimal), 0));
        addPairs("startup_text_ratio", started, startedText);
        add("startup_text_minimal_us", figure(median(startedText), 0));
        addPairs("startup_rss_ratio", startedMB, startedTextMB);
        add("startup_peak_mb", figure(median(startedMB), 1));
        add("startup_text_minimal_peak_mb", figure(median(startedTextMB), 1));
    }
    if (!folderOpened.empty()) {
        add("sti_folder_open_us", figure(median(folderOpened), 0));
        add("sti_folder_open_max_us", figure(quantile(folderOpened, 1), 0));
        add("sti_folder_peak_mb", figure(quantile(folderMB, 1), 1));
    }
    add("repetitions", "{\"step\": " + std::to_string(window.size()) + ", \"nudge\": " +
                           std::to_string(nudge.size()) + ", \"paste\": " + std::to_string(pasted.size()) +
                           ", \"frames\": " + std::to_string(stiStepped.size()) + ", \"startup\": " +
                           std::to_string(started.size()) + ", \"stifolder\": " +
                           std::to_string(folderOpened.size()) + "}");
    std::printf("{\n");
    for (size_t i = 0; i < lines.size(); ++i)
        std::printf("%s%s\n", lines[i].c_str(), i + 1 < lines.size() ? "," : "");
    std::printf("}\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 6 && std::strcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), QPoint(std::atoi(argv[3]), std::atoi(argv[4])),
                        QString::fromLocal8Bit(argv[5]), argc >= 7 ? QString::fromLocal8Bit(argv[6]) : QString());
    }
    // Cases named on the command line run alone; none named runs them all.
    std::set<std::string> cases;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name != "step" && name != "magnifier" && name != "paste" && name != "frames" && name != "startup" &&
            name != "stifolder") {
            std::fprintf(stderr, "usage: tarvelin-uibench [step] [magnifier] [paste] [frames] [startup] [stifolder]\n");
            return 2;
        }
        cases.insert(name);
    }
    return runParent(argc, argv, cases);
}
