#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests of the web code: each path has a
// scripted answer (status, body, a delay before answering). One thread accepts,
// one thread serves each connection; Stop() (or the destructor) ends them all,
// within a poll interval, whatever the clients do.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hw::test {

class LocalHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;  // a delay longer than the client's timeout makes it time out
    std::string location;  // sent as a Location header when set (redirects)
  };

  LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so test binaries running at once don't collide;
    // getsockname() then reads back the number that Url() needs.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, since the thread polls listener_ as soon as it runs.
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~LocalHttpServer() { Stop(); }

  void Stop() {
    // The exchange lets only the first call do the work, so the destructor may follow an explicit
    // Stop().
    if (stopping_.exchange(true)) return;
    // The acceptor ends first; after that no worker can be added behind the swap below.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      workers.swap(workers_);
    }
    // Joined without the mutex: a worker may still need it in Serve(), and waiting here with it
    // held would deadlock.
    for (auto& w : workers) w.join();
    ::close(listener_);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Replaces an earlier answer for the path. Serve() works on a copy, so a request already looked
  // up keeps the old one.
  void Set(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      // The wait is cut to 20 ms so that the loop sees stopping_ soon even when nobody connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      workers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    std::string request;
    char buf[2048];
    // Reading ends at the blank line after the headers; a request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // "GET /path?query HTTP/1.1"
    std::string target;
    size_t sp1 = request.find(' ');
    size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so target is "/a?x=1" and path is
    // "/a".
    if (sp2 != std::string::npos) target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string path = target.substr(0, target.find('?'));
    Answer answer;
    bool known = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Logged with its query and before the delay, so a request whose client times out still
      // shows up in Requests().
      requests_.push_back(target);
      auto it = answers_.find(path);
      if (it != answers_.end()) {
        answer = it->second;
        known = true;
      }
    }
    if (!known) {
      answer.status = 404;
      answer.body = "not found";
      answer.contentType = "text/plain";
    }
    // The delay is slept in 2 ms slices, outside the lock, so it holds up neither other
    // connections nor Stop().
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
    while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!stopping_) {
      std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\nContent-Type: " +
                         answer.contentType + "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                         "\r\nConnection: close\r\n";
      if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
      head += "\r\n";
      SendAll(fd, head);
      SendAll(fd, answer.body);
    }
    ::close(fd);
  }

  // Never blocks for longer than a poll: a client that stops reading (its owner no
  // longer drives it) must not keep Stop() waiting on this connection's thread.
  void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size() && !stopping_) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
};

// An answer: status, body, content type, a delay before it, a Location header.
inline LocalHttpServer::Answer Reply(int status, std::string body, std::string contentType = "application/json",
                                     int delayMs = 0, std::string location = {}) {
  LocalHttpServer::Answer a;
  a.status = status;
  a.body = std::move(body);
  a.contentType = std::move(contentType);
  a.delayMs = delayMs;
  a.location = std::move(location);
  return a;
}

}  // namespace hw::test
