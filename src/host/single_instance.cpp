/*
 * Lets one process own a Unix socket and makes later launches hand over to it.
 * `instance_socket_path` picks the socket's place, `acquire` either reaches a running instance or
 * binds the socket, and `watch` then answers later launches from the main loop. In the exchange
 * the later launch connects and waits, the first calls `raise_` and sends one byte, and the later
 * one returns without a guard. Both sides check the other's user id before they go on.
 */
#include "host/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {
namespace {

constexpr int handover_wait_ms = 5000;

// Owns one file descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string system_error(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A folder that is ours alone: a real folder (not a link), owned by this user, mode 0700.
bool private_folder(const std::filesystem::path& folder) {
  // lstat looks at a link itself, so a link fails the folder test; mode 0750 fails on its group
  // bits.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

bool peer_is_us(int fd) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

Result<sockaddr_un> address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  // `>=` keeps room for the closing zero that memcpy copies along.
  if (text.size() >= sizeof address.sun_path)
    return fail("the single-instance socket path is too long");
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

gboolean on_connection(gint, GIOCondition, gpointer guard) {
  static_cast<InstanceGuard*>(guard)->accept_pending();
  return G_SOURCE_CONTINUE;
}

const sockaddr* as_address(const sockaddr_un& address) {
  return reinterpret_cast<const sockaddr*>(&address);
}

}  // namespace

Result<std::filesystem::path> instance_socket_path(std::string_view identifier) {
  std::string name(identifier);
  // `app.tavelo.desktop` becomes `app_tavelo_desktop`, which gives the socket name
  // `app_tavelo_desktop_si.sock`.
  for (char& c : name) {
    if (c == '.' || c == '-') c = '_';
  }
  name += "_si.sock";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    if (private_folder(runtime)) return std::filesystem::path(runtime) / name;
  }
  const char* temporary = std::getenv("TMPDIR");
  const std::filesystem::path base = temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
  const std::filesystem::path folder = base / ("tavelo-" + std::to_string(::getuid()));
  // A folder that exists already may have another owner or a wider mode, so the test below decides
  // in either case.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return fail(system_error("cannot create " + folder.string()));
  if (!private_folder(folder))
    return fail(folder.string() + " is not a private folder of this user");
  return folder / name;
}

InstanceGuard::InstanceGuard(int fd, std::filesystem::path path)
    : fd_(fd), path_(std::move(path)) {}

InstanceGuard::~InstanceGuard() {
  // The source goes first, so the main loop does not poll a closed descriptor or call back into a
  // dead guard.
  if (source_ != 0) g_source_remove(source_);
  ::close(fd_);
  ::unlink(path_.c_str());
}

Result<std::unique_ptr<InstanceGuard>> InstanceGuard::acquire(const std::filesystem::path& socket,
                                                              Role& role) {
  auto address = address_of(socket);
  if (!address) return std::move(address).take_error();
  // Launches that start together take turns, so a stale socket is replaced only once.
  const std::string lock_path = socket.string() + ".lock";
  // The lock lasts until `lock` closes on return, so it also covers the wait for a running
  // instance's answer.
  Fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0)
    return fail(system_error("cannot lock " + lock_path));
  for (int attempt = 0; attempt < 3; ++attempt) {
    Fd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (client.get() < 0) return fail(system_error("cannot create the single-instance socket"));
    if (::connect(client.get(), as_address(*address), sizeof *address) == 0) {
      if (!peer_is_us(client.get()))
        return fail("the single-instance socket belongs to another user");
      pollfd answer{client.get(), POLLIN, 0};
      // The wait ends on the byte, on a closed connection or after 5 seconds; the role is
      // handed_over in each case.
      if (::poll(&answer, 1, handover_wait_ms) > 0) {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(client.get(), &byte, 1);
      }
      role = Role::handed_over;
      return std::unique_ptr<InstanceGuard>();
    }
    // Refused means a socket file with no listener, and a missing file means no instance; both
    // lead on to bind.
    if (errno == ECONNREFUSED)
      ::unlink(socket.c_str());  // left by an instance that ended
    else if (errno != ENOENT)
      return fail(system_error("cannot reach " + socket.string()));

    Fd server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (server.get() < 0) return fail(system_error("cannot create the single-instance socket"));
    if (::bind(server.get(), as_address(*address), sizeof *address) != 0) {
      if (errno == EADDRINUSE) continue;  // another launch took it first: ask it instead
      return fail(system_error("cannot bind " + socket.string()));
    }
    if (::listen(server.get(), 8) != 0)
      return fail(system_error("cannot listen on " + socket.string()));
    role = Role::first;
    return std::unique_ptr<InstanceGuard>(new InstanceGuard(server.release(), socket));
  }
  return fail("cannot take the single-instance socket " + socket.string());
}

void InstanceGuard::watch(std::function<void()> raise) {
  raise_ = std::move(raise);
  // Launches that connected before this call wait in the listen queue and are answered once the
  // loop runs.
  source_ = g_unix_fd_add(fd_, G_IO_IN, on_connection, this);
}

void InstanceGuard::accept_pending() {
  // The listening socket does not block, so accept4 fails once the queue is empty and the loop
  // ends without holding up the main loop.
  for (;;) {
    Fd peer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
    if (peer.get() < 0) break;
    if (!peer_is_us(peer.get())) continue;
    raise_();
    const char done = '1';
    // The launch may have stopped waiting and closed its end; MSG_NOSIGNAL keeps the send from
    // raising SIGPIPE, which would by default end this process.
    [[maybe_unused]] const ssize_t sent = ::send(peer.get(), &done, 1, MSG_NOSIGNAL);
  }
}

}  // namespace host
