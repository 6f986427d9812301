/*
 * Emulates the optical reader on a pseudo-terminal. Start opens a master/slave pair, sets the
 * slave to raw mode at 57600 and starts a thread running Run. Run polls the master and a wake
 * pipe: bytes the reader program writes are cut into fixed-length commands by HandleInput, and
 * HandleCommand picks a reply for each. Reply and ReplyPiece turn replies into timed Pieces in
 * m_out, which Run writes once their delay, gap and drain conditions are met. All public setters
 * share state with the thread under m_mutex, and Wake makes the thread re-check m_out at once.
 */
#include "readersimulator.h"
#include "protocol.h"
#include "sheetbuilder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A started command is dropped when its next byte comes more than this long after the previous
// one.
constexpr int IncompleteCommandMs = 1000;
// A piece waiting for the line to drain is written anyway once it has waited this long.
constexpr int DrainWaitMs = 1000;
// The line hands written bytes to the reading side a moment later; a piece
// that waits for the previous one to be read waits at least this long.
constexpr int MinPieceGapMs = 10;
// Pause after the last write before a vanishing device closes its descriptors.
constexpr int VanishGapMs = 50;

// Steady clock, so delays are unaffected by changes to the wall clock.
qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// E.g. Line("TEPSI", "7") gives "TEPSI" padded to 12 characters, then nine spaces and "7": always
// 22 bytes, longer parts are cut.
QByteArray Line(const char *label, const QByteArray &value)
{
    // Label in characters 1-12, value right-aligned in 13-22.
    return QByteArray(label).leftJustified(12, ' ', true) + value.rightJustified(10, ' ', true);
}

// Returns -1 for a code not in the table, which makes CurrentLineSettings try the kernel's own
// rate.
int BaudOf(speed_t s)
{
    static const struct { speed_t code; int baud; } table[] = {
        { B0, 0 }, { B50, 50 }, { B75, 75 }, { B110, 110 }, { B134, 134 }, { B150, 150 }, { B200, 200 },
        { B300, 300 }, { B600, 600 }, { B1200, 1200 }, { B1800, 1800 }, { B2400, 2400 }, { B4800, 4800 },
        { B9600, 9600 }, { B19200, 19200 }, { B38400, 38400 }, { B57600, 57600 }, { B115200, 115200 },
        { B230400, 230400 },
#ifdef B460800
        { B460800, 460800 }, { B921600, 921600 },
#endif
    };
    for (const auto &e : table)
        if (e.code == s)
            return e.baud;
    return -1;
}

#ifdef __linux__
// The kernel's termios2, which carries a rate outside the B-constants.
struct KernelTermios2 {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    // Read in one piece by the ioctl in CurrentLineSettings, so the field order and sizes have to
    // match the kernel's structure.
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};
#endif

} // namespace

ReaderSimulator::ReaderSimulator()
{
    // Default eye table: 40 rows, each its number 1 to 40 and then 48 values, mostly 20 to 59 but
    // 180 to 249 where (r + c) % 11 == 0; e.g. r 0, c 11 gives 180 + 11 = 191.
    for (int r = 0; r < 40; ++r) {
        QList<int> row;
        row << r + 1;
        for (int c = 1; c <= 48; ++c)
            row << ((r + c) % 11 == 0 ? 180 + (r * 7 + c) % 70 : 20 + (r * 13 + c * 7) % 40);
        m_eyes << row;
    }
}

ReaderSimulator::~ReaderSimulator() { Stop(); }

bool ReaderSimulator::Start()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Refuses a second start while live; after a vanish it opens a new pair, so SlavePath can
    // change.
    if (m_running && !m_vanished)
        return false;
    if (m_thread.joinable()) {
        // A vanished device's thread has ended on its own.
        lock.unlock();
        m_thread.join();
        lock.lock();
    }
    CloseFds();

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return false;
    char name[128] = {};
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return false;
    }
    // The master is non-blocking, so Run's writes and reads under m_mutex end with EAGAIN instead
    // of blocking.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    // The simulator holds the slave open itself, so the master does not report a hangup while the
    // reader program has it closed, and so line settings and pending input can be queried.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return false;
    }
    termios tio {};
    if (tcgetattr(slave, &tio) == 0) {
        // Raw mode at 57600 is only the starting state; the reader program may change it, and
        // CurrentLineSettings reports what it set.
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        cfsetispeed(&tio, B57600);
        cfsetospeed(&tio, B57600);
        tcsetattr(slave, TCSANOW, &tio);
    }
    // Non-blocking so Wake never blocks on a full pipe and Run's drain of it ends on EAGAIN.
    if (pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(slave);
        ::close(master);
        m_wake[0] = m_wake[1] = -1;
        return false;
    }
    m_master = master;
    m_slave = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    // Only per-connection state is reset; the queue, received bytes, commands and counters carry
    // over into the new run.
    m_stop = false;
    m_vanished = false;
    m_partial.clear();
    m_out.clear();
    m_lastWrite = 0;
    m_running = true;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Also works when never started: there is no thread to join and the descriptors are already -1.
// Wake is called after the lock is released because Wake takes m_mutex itself.
void ReaderSimulator::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    CloseFds();
    for (int &fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    m_running = false;
    // Output still waiting is discarded rather than sent after a restart.
    m_out.clear();
}

bool ReaderSimulator::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running && !m_vanished;
}

QString ReaderSimulator::SlavePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slavePath;
}

QByteArray ReaderSimulator::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

void ReaderSimulator::ClearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
    m_commands.clear();
}

// Counts every byte received since the last ClearReceived; Run notifies after each read batch. A
// negative timeout is treated as 0.
bool ReaderSimulator::WaitForReceived(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_receivedCv.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                 [&] { return m_received.size() >= count; });
}

QList<QByteArray> ReaderSimulator::Commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

void ReaderSimulator::SetCommandObserver(std::function<void(const QByteArray &)> observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observer = std::move(observer);
}

// Sent exactly as given, with no reshaping to a row count.
void ReaderSimulator::QueueSheet(const QByteArray &reply) { QueueRaw(reply); }

// E.g. code '1' queues "H1\r".
void ReaderSimulator::QueueError(char code) { QueueRaw(QByteArray("H") + code + '\r'); }

void ReaderSimulator::QueueRaw(const QByteArray &reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back({ reply, false });
}

// A sheet queued this way is trimmed or padded to the row count in HandleCommand.
void ReaderSimulator::QueueSheetAsTold(const QByteArray &sheet) { QueueSheetAsTold(sheet, SheetFault()); }

void ReaderSimulator::QueueSheetAsTold(const QByteArray &sheet, const SheetFault &fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Queued q { sheet, true };
    q.fault = fault;
    m_queue.push_back(q);
}

void ReaderSimulator::SetOwnRowCount(int rows)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ownRowCount = std::max(0, rows);
}

// The reshaped sheet is cut after bytes and followed by 'H', code and CR; the cut-off rest is sent
// restGapMs later, or never when restGapMs is negative.
void ReaderSimulator::QueueSheetThenError(const QByteArray &sheet, int bytes, char code, int restGapMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Queued q { sheet, true };
    q.cutAfter = std::max(0, bytes);
    q.errorCode = code;
    q.restGapMs = restGapMs;
    m_queue.push_back(q);
}

// A read request takes this entry and gets no answer at all.
void ReaderSimulator::QueueNoReply()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Queued q;
    q.noReply = true;
    m_queue.push_back(q);
}

// Counts every queue entry, error replies and no-reply entries included.
int ReaderSimulator::PendingSheets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_queue.size());
}

void ReaderSimulator::ClearQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
}

int ReaderSimulator::SheetRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sheetRequests;
}

int ReaderSimulator::RowCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rowCount;
}

void ReaderSimulator::SetSensorValues(int tm, int tray, int exit, int doubleSheet)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sensor[0] = tm;
    m_sensor[1] = tray;
    m_sensor[2] = exit;
    m_sensor[3] = doubleSheet;
}

void ReaderSimulator::SetEyeValues(const QList<QList<int>> &rows)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eyes = rows;
}

// A chunk size of 0 or less sends each reply as a single piece.
void ReaderSimulator::SetChunking(int chunkSize, int pauseMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_chunkSize = chunkSize;
    m_chunkPause = std::max(0, pauseMs);
}

void ReaderSimulator::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = silent;
}

// Unrequested bytes go out on the next pass of Run, with no delay or gap.
void ReaderSimulator::SendRaw(const QByteArray &bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (bytes.isEmpty() || m_vanished)
            return;
        Piece p;
        p.data = bytes;
        m_out.push_back(p);
    }
    Wake();
}

// The next reply is cut to this many bytes and the device then vanishes; 0 vanishes without
// sending anything.
void ReaderSimulator::VanishAfter(int bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vanishAfter = std::max(0, bytes);
}

// Drops whatever is still waiting and queues the vanish; with no thread running the descriptors
// are closed here at once.
void ReaderSimulator::Vanish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_out.clear();
        Piece p;
        p.vanish = true;
        m_out.push_back(p);
        if (!m_thread.joinable()) {
            CloseFds();
            m_vanished = true;
            m_out.clear();
            return;
        }
    }
    Wake();
}

bool ReaderSimulator::Vanished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vanished;
}

void ReaderSimulator::SetReplyDelay(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replyDelay = std::max(0, ms);
}

void ReaderSimulator::SetCommandDelay(const QByteArray &commandStart, int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commandDelays.removeIf([&](const QPair<QByteArray, int> &d) { return d.first == commandStart; });
    // A negative ms or an empty start only removes the earlier delay for that start.
    if (ms >= 0 && !commandStart.isEmpty())
        m_commandDelays.append({ commandStart, ms });
}

void ReaderSimulator::SetLineEnd(LineEnd end)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lineEnd = end;
}

void ReaderSimulator::SetSheetPrefix(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sheetPrefix = bytes;
}

void ReaderSimulator::SetRowLeadByte(int byte)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the low byte is kept; a negative value turns the override off.
    m_rowLeadByte = byte < 0 ? -1 : byte & 0xFF;
}

void ReaderSimulator::SetIgnored(const QByteArray &commandStart, bool ignored)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ignored.removeAll(commandStart);
    if (ignored)
        m_ignored << commandStart;
}

// The first matching start in the order they were set wins; without a match the general reply
// delay applies.
int ReaderSimulator::DelayFor(const QByteArray &cmd) const
{
    for (const auto &d : m_commandDelays)
        if (cmd.startsWith(d.first))
            return d.second;
    return m_replyDelay;
}

ReaderSimulator::LineSettings ReaderSimulator::CurrentLineSettings() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    LineSettings s;
    termios tio {};
    // Reads the slave as the reader program configured it; without a slave the defaults of
    // LineSettings are returned.
    if (m_slave < 0 || tcgetattr(m_slave, &tio) != 0)
        return s;
    s.baud = BaudOf(cfgetospeed(&tio));
#ifdef __linux__
    // A rate outside the table reads back as an unknown code, so the kernel's termios2 supplies
    // the number.
    if (s.baud < 0) {
        KernelTermios2 t2 {};
        if (ioctl(m_slave, _IOR('T', 0x2A, KernelTermios2), &t2) == 0)
            s.baud = int(t2.c_ospeed);
    }
#endif
    switch (tio.c_cflag & CSIZE) {
    case CS5: s.dataBits = 5; break;
    case CS6: s.dataBits = 6; break;
    case CS7: s.dataBits = 7; break;
    default: s.dataBits = 8; break;
    }
    if (!(tio.c_cflag & PARENB))
        s.parity = 'N';
#ifdef CMSPAR
    else if (tio.c_cflag & CMSPAR)
        s.parity = (tio.c_cflag & PARODD) ? 'M' : 'S';
#endif
    else
        s.parity = (tio.c_cflag & PARODD) ? 'O' : 'E';
    s.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    s.rtscts = (tio.c_cflag & CRTSCTS) != 0;
    s.xonxoff = (tio.c_iflag & (IXON | IXOFF)) != 0;
    // True only when none of the flags cfmakeraw clears is set.
    s.raw = !(tio.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN)) && !(tio.c_oflag & OPOST)
        && !(tio.c_iflag & (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL));
    return s;
}

// --- thread ---------------------------------------------------------------

void ReaderSimulator::Wake()
{
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the descriptor is read under the lock; the write happens after it is released.
        fd = m_wake[1];
    }
    if (fd >= 0) {
        const char c = 1;
        // A full pipe already means a wake is pending, so the result is ignored.
        [[maybe_unused]] ssize_t r = ::write(fd, &c, 1);
    }
}

void ReaderSimulator::CloseFds()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

// Bytes already written to the master that the reader program has not yet read from the slave; 0
// when that cannot be queried.
int ReaderSimulator::SlaveInputPending() const
{
    int n = 0;
    if (m_slave < 0 || ioctl(m_slave, FIONREAD, &n) != 0)
        return 0;
    return n;
}

// Each pass writes the due pieces under the lock and works out a poll timeout, then polls the
// master and the wake pipe without the lock.
void ReaderSimulator::Run()
{
    char buf[8192];
    for (;;) {
        int timeout = -1;
        bool wantOut = false;
        int master, wake;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop || m_vanished)
                return;
            // Write every piece that is due, as far as the line takes it.
            while (!m_out.empty()) {
                Piece &p = m_out.front();
                const qint64 now = NowMs();
                // E.g. with m_lastWrite 1000 and gapMs 10 the piece is due at 1010, or later if
                // notBefore says so.
                const qint64 readyAt = std::max(p.notBefore, p.gapMs > 0 ? m_lastWrite + p.gapMs : 0);
                if (now < readyAt) {
                    timeout = int(readyAt - now);
                    break;
                }
                if (p.waitDrain) {
                    // Wait until the reading side has taken what was sent.
                    if (p.drainSince == 0)
                        p.drainSince = now;
                    // While the slave still holds unread input, this checks again every 2 ms, for
                    // up to DrainWaitMs from the first check.
                    if (SlaveInputPending() > 0 && now - p.drainSince < DrainWaitMs) {
                        timeout = 2;
                        break;
                    }
                }
                if (p.vanish) {
                    CloseFds();
                    m_vanished = true;
                    m_out.clear();
                    // Wakes any WaitForReceived caller, since no more input will arrive.
                    m_receivedCv.notify_all();
                    return;
                }
                const ssize_t n = ::write(m_master, p.data.constData() + p.sent, size_t(p.data.size() - p.sent));
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    if (errno == EAGAIN || errno == EWOULDBLOCK) {
                        wantOut = true;
                        break;
                    }
                    // The line cannot take data at all; drop the piece.
                    m_out.pop_front();
                    continue;
                }
                m_lastWrite = now;
                p.sent += n;
                // The rest of a partly written piece drops its delay, gap and drain wait and
                // continues as soon as poll reports POLLOUT.
                if (p.sent < p.data.size()) {
                    // The rest continues at once, with no pause of its own.
                    p.notBefore = 0;
                    p.gapMs = 0;
                    p.waitDrain = false;
                    wantOut = true;
                    break;
                }
                m_out.pop_front();
            }
            // When waiting for the line to take data, poll ends on POLLOUT rather than on a timer.
            if (wantOut)
                timeout = -1;
            master = m_master;
            wake = m_wake[0];
        }

        pollfd fds[2] = { { master, short(POLLIN | (wantOut ? POLLOUT : 0)), 0 }, { wake, POLLIN, 0 } };
        const int r = ::poll(fds, 2, timeout);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents & POLLIN) {
            // The pipe is emptied so the next poll does not return at once.
            while (::read(wake, buf, sizeof buf) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            QList<QByteArray> commands;
            std::function<void(const QByteArray &)> observer;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Reads until the master runs dry; each batch is handled while the lock is held.
                for (;;) {
                    const ssize_t n = ::read(m_master, buf, sizeof buf);
                    if (n > 0) {
                        HandleInput(buf, int(n), commands);
                        continue;
                    }
                    if (n < 0 && errno == EINTR)
                        continue;
                    break;
                }
                observer = m_observer;
                m_receivedCv.notify_all();
            }
            // The observer is called after the lock is released, so it may call back into the
            // simulator.
            if (observer)
                for (const QByteArray &c : commands)
                    observer(c);
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // No reader on the slave side cannot happen while we hold one;
            // avoid spinning should the line report it anyway.
            ::poll(nullptr, 0, 5);
        }
    }
}

// Every byte is kept in m_received; a command starts at a Protocol::Lead byte and runs exactly
// CommandLength bytes, and bytes outside a command are skipped.
void ReaderSimulator::HandleInput(const char *data, int n, QList<QByteArray> &commands)
{
    m_received.append(data, n);
    const qint64 now = NowMs();
    for (int i = 0; i < n; ++i) {
        const char b = data[i];
        // Staleness is judged against the time of the whole batch, so an unfinished command older
        // than IncompleteCommandMs is dropped.
        if (!m_partial.isEmpty() && now - m_partialAt > IncompleteCommandMs)
            m_partial.clear();
        if (m_partial.isEmpty()) {
            if (b != Protocol::Lead)
                continue; // outside a command
        }
        m_partial.append(b);
        m_partialAt = now;
        if (m_partial.size() == Protocol::CommandLength) {
            const QByteArray cmd = m_partial;
            m_partial.clear();
            m_commands << cmd;
            commands << cmd;
            HandleCommand(cmd);
        }
    }
}

void ReaderSimulator::HandleCommand(const QByteArray &cmd)
{
    using namespace Protocol;
    const int delay = DelayFor(cmd);
    // Compares with the first CommandLength bytes of the protocol constant.
    const auto is = [&cmd](const QByteArray &command) { return cmd == command.left(CommandLength); };
    // An ignored command takes effect, but its reply is never sent.
    m_replyDropped = std::any_of(m_ignored.cbegin(), m_ignored.cend(), [&cmd](const QByteArray &start) { return cmd.startsWith(start.left(CommandLength)); });
    if (is(cmdConnectCheck) || is(cmdDoubleSheetCalibration) || is(cmdPaperPathCleaning)) {
        Reply("B1\r", delay);
        return;
    }
    if (is(cmdReadSheet)) {
        // Counted even when silent; with an empty queue the answer is "H1\r".
        ++m_sheetRequests;
        if (m_silent)
            return;
        QByteArray reply = "H1\r";
        if (!m_queue.empty()) {
            Queued q = m_queue.front();
            m_queue.pop_front();
            if (q.noReply)
                return;
            reply = q.reply;
            QByteArray rest; // of a sheet broken off by an error
            if (q.asTold) {
                constexpr int rowBytes = SheetBuilder::BytesPerRow;
                // Row count: own count if set, else the last prmTmCount value, else
                // DefaultRowCount; e.g. 30 rows with extraRows -2 leaves 28, so the body is cut or
                // zero-padded to 28 times BytesPerRow.
                const int told = m_ownRowCount > 0 ? m_ownRowCount : m_rowCount > 0 ? m_rowCount : DefaultRowCount;
                const int rows = std::max(0, told + std::min(0, q.fault.extraRows));
                QByteArray body = reply.endsWith('\r') ? reply.chopped(1) : reply;
                body = body.left(qsizetype(rows) * rowBytes);
                const qsizetype built = body.size();
                body.append(QByteArray(qsizetype(rows) * rowBytes - built, '\0'));
                // With an override every row's first byte is replaced; otherwise only padded rows
                // get SheetBuilder::LeadByte and built rows keep their own.
                for (qsizetype at = 0; at < body.size(); at += rowBytes)
                    if (m_rowLeadByte >= 0 || at >= built)
                        body[at] = m_rowLeadByte >= 0 ? char(m_rowLeadByte) : SheetBuilder::LeadByte;
                // Rows too many: unmarked, lead byte 00.
                body.append(QByteArray(qsizetype(std::max(0, q.fault.extraRows)) * rowBytes, '\0'));
                reply = body + '\r';
                if (q.cutAfter >= 0) {
                    rest = reply.mid(q.cutAfter);
                    // E.g. cutAfter 100 sends the first 100 bytes, then 'H', the code and CR.
                    reply = reply.left(q.cutAfter) + 'H' + q.errorCode + '\r';
                }
            }
            if (!q.fault.insert.isEmpty())
                reply.insert(std::clamp<qsizetype>(q.fault.insertAt, 0, reply.size()), q.fault.insert);
            const int sheetDelay = q.fault.delayMs >= 0 ? q.fault.delayMs : delay;
            if (!q.fault.after.isEmpty() && !q.fault.afterApart)
                reply += q.fault.after;
            // The last tailApart bytes go out as a separate piece after tailGapMs; the sheet
            // prefix precedes only the first part.
            const qsizetype tail = std::clamp<qsizetype>(q.fault.tailApart, 0, reply.size());
            Reply(m_sheetPrefix + reply.chopped(tail), sheetDelay);
            if (tail > 0)
                ReplyPiece(reply.right(tail), q.fault.tailGapMs);
            if (!q.fault.after.isEmpty() && q.fault.afterApart)
                ReplyPiece(q.fault.after, q.fault.afterGapMs);
            if (q.restGapMs >= 0 && !rest.isEmpty())
                ReplyPiece(rest, q.restGapMs);
            return;
        }
        Reply(m_sheetPrefix + reply, delay);
        return;
    }
    if (is(cmdReadEyeValues)) {
        Reply(EyeText(), delay);
        return;
    }
    if (is(cmdSolenoidTest)) {
        Reply("SELENOID OK\r", delay);
        return;
    }
    if (is(cmdMotorTest)) {
        Reply("MOTOR OK\r", delay);
        return;
    }
    if (is(cmdOpenEyes)) {
        Reply("GOZLER ACIK\r", delay);
        return;
    }
    if (is(cmdReadSensorValues)) {
        Reply(SensorText(), delay);
        return;
    }
    // cmd[2] selects the parameter and cmd[3] carries its value; an unknown parameter falls
    // through to "?\r".
    if (quint8(cmd[1]) == cmdSetParameter) {
        const quint8 x = quint8(cmd[3]);
        const QByteArray v = QByteArray::number(x);
        switch (quint8(cmd[2])) {
        case prmTmCount:
            m_rowCount = x;
            // E.g. a value of 30 is stored and answered with " 31\r"; an own row count replaces
            // the number reported.
            Reply(" " + QByteArray::number((m_ownRowCount > 0 ? m_ownRowCount : x) + 1) + '\r', delay);
            return;
        case prmTray: Reply("TEPSI=" + v + '\r', delay); return;
        case prmExit: Reply("CIKIS=" + v + '\r', delay); return;
        case prmDoubleSheet: Reply("CIFT=" + v + '\r', delay); return;
        case prmDoubleSheetWait: Reply("B1\r", delay); return;
        case prmDoubleSheetDiff: Reply("CIFTFARK=" + v + '\r', delay); return;
        }
    }
    Reply("?\r", delay);
}

void ReaderSimulator::Reply(const QByteArray &reply, int delayMs)
{
    // CrLf adds LF to a reply ending in CR; CrThenLf sends that LF as its own piece once the reply
    // was read.
    if (m_silent || m_vanished || m_replyDropped)
        return;
    QByteArray data = reply;
    const bool lfPiece = m_lineEnd == LineEnd::CrThenLf && data.endsWith('\r');
    if (m_lineEnd == LineEnd::CrLf && data.endsWith('\r'))
        data += '\n';
    // A negative delay falls back to the general reply delay.
    if (delayMs < 0)
        delayMs = m_replyDelay;
    bool vanish = false;
    // The vanish setting applies to one reply only.
    if (m_vanishAfter >= 0) {
        data = data.left(m_vanishAfter);
        m_vanishAfter = -1;
        vanish = true;
    }
    const qint64 now = NowMs();
    // E.g. 25 bytes in chunks of 10 give 10, 10 and 5; only the first carries the reply delay.
    const int chunk = m_chunkSize > 0 ? m_chunkSize : int(std::max<qsizetype>(1, data.size()));
    for (qsizetype at = 0; at < data.size(); at += chunk) {
        Piece p;
        p.data = data.mid(at, chunk);
        if (at == 0)
            p.notBefore = now + delayMs;
        if (m_chunkSize > 0) {
            // In pieces, each waits until the one before it was read, also
            // the first behind an earlier reply.
            p.gapMs = at == 0 ? MinPieceGapMs : std::max(MinPieceGapMs, m_chunkPause);
            p.waitDrain = true;
        }
        m_out.push_back(p);
    }
    if (lfPiece && !vanish)
        ReplyPiece("\n", MinPieceGapMs);
    if (vanish) {
        Piece p;
        // An empty reply vanishes after the delay; otherwise after the data was read plus
        // VanishGapMs.
        p.notBefore = data.isEmpty() ? now + delayMs : 0;
        p.gapMs = VanishGapMs;
        p.waitDrain = true;
        p.vanish = true;
        m_out.push_back(p);
    }
}

void ReaderSimulator::ReplyPiece(const QByteArray &bytes, int gapMs)
{
    if (m_silent || m_vanished || m_replyDropped)
        return;
    // Reaches the reading side once the reply before it was taken off the line.
    Piece p;
    p.data = bytes;
    // The gap is at least MinPieceGapMs, since bytes written earlier reach the reading side only
    // after that.
    p.gapMs = std::max(MinPieceGapMs, gapMs);
    p.waitDrain = true;
    m_out.push_back(p);
}

QByteArray ReaderSimulator::SensorText() const
{
    // Only four values come from SetSensorValues; the rest are fixed. Lines are joined by CR LF
    // and the last ends in CR alone.
    const QList<QByteArray> lines = {
        "SENSOR DEGERLERI",
        "----------------------",
        Line("GOZ SAYISI", "48"),
        Line("SURUM", "2.1"),
        Line("TM DEGERI", QByteArray::number(m_sensor[0])),
        Line("MOTOR", "HAZIR"),
        Line("BEKLEME", "12"),
        Line("TEPSI", QByteArray::number(m_sensor[1])),
        Line("CIKIS", QByteArray::number(m_sensor[2])),
        Line("CIFT KAGIT", QByteArray::number(m_sensor[3])),
        Line("CIFT FARK", "39"),
    };
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i)
        out += lines[i] + (i + 1 < lines.size() ? "\r\n" : "\r");
    return out;
}

// Each value is followed by a comma and each row ends in CR; e.g. a row of 1 and 25 gives
// "1,25,\r". An empty table gives "\r".
QByteArray ReaderSimulator::EyeText() const
{
    QByteArray out;
    for (const QList<int> &row : m_eyes) {
        for (int v : row)
            out += QByteArray::number(v) + ',';
        out += '\r';
    }
    if (out.isEmpty())
        out = "\r";
    return out;
}
