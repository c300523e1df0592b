/*
 * A small HTTP server for tests, reachable only over loopback. The constructor opens the listening
 * socket and starts a thread on which Run accepts clients and Serve handles them one at a time:
 * read the request, record it, ask the handler for a reply, send it. The test's thread reads the
 * recorded requests under mutex_, and stop_ tells the server thread to finish.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

int BindLoopback() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which PortOf then asks for, so servers running side
  // by side do not collide.
  addr.sin_port = 0;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    throw std::runtime_error("cannot bind a loopback socket");
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// The name must be given in lower case. The search runs on a lowered copy, but the value is cut
// from the original, which works because lowering keeps each position. The leading line break
// stops a match inside a longer header name.
std::string HeaderValue(const std::string& head, const std::string& name) {
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  // Skips the line break, the name and the colon: 3 + 12 characters for content-type.
  auto start = at + 3 + name.size();
  auto end = head.find("\r\n", start);
  std::string value = head.substr(start, end - start);
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return value;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = BindLoopback();
  listen(listener_, 16);
  port_ = PortOf(listener_);
  // Started last, because Run uses the listener set up above.
  thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  // The thread must have ended before the listener is closed, or Run could still poll the
  // descriptor.
  thread_.join();
  close(listener_);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

// The socket is bound to learn a port number but does not listen, and is closed at once, so a
// connection to that port should be refused.
int LocalHttpServer::ClosedPort() {
  int fd = BindLoopback();
  int port = PortOf(fd);
  close(fd);
  return port;
}

void LocalHttpServer::Run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stop_ when no client comes.
    if (poll(&p, 1, 20) <= 0) continue;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Serve(client);
    close(client);
  }
}

void LocalHttpServer::Serve(int client) {
  std::string data;
  char buffer[4096];
  std::size_t headEnd;
  // A request may arrive in pieces, so reading goes on until the blank line after the headers. A
  // client that leaves early is dropped without being recorded.
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, n);
  }
  // Keeps the line break that ends the last header, so HeaderValue finds an end for it as well.
  std::string head = data.substr(0, headEnd + 2);
  std::size_t length = 0;
  // Without a Content-Length header the body is taken to be empty.
  if (std::string cl = HeaderValue(head, "content-length"); !cl.empty()) length = std::stoul(cl);
  while (data.size() < headEnd + 4 + length) {
    ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, n);
  }
  Received r;
  std::string requestLine = head.substr(0, head.find("\r\n"));
  r.method = requestLine.substr(0, requestLine.find(' '));
  auto pathStart = requestLine.find(' ') + 1;
  r.path = requestLine.substr(pathStart, requestLine.find(' ', pathStart) - pathStart);
  r.contentType = HeaderValue(head, "content-type");
  r.body = data.substr(headEnd + 4, length);
  {
    std::lock_guard lock(mutex_);
    received_.push_back(r);
  }
  // Called after the request is recorded and the lock released, so a test can see a request whose
  // reply is still being delayed.
  Reply reply = handler_(r);
  // The delay is slept in steps of 10 ms that check stop_, so destroying the server does not wait
  // out a long one.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
  while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Extra headers must bring their own line break, as the Location header in the HTTP tests does.
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nContent-Length: " +
                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n" + reply.extraHeaders +
                         "\r\n" + reply.body;
  // The client may be gone after a delay; without MSG_NOSIGNAL the resulting SIGPIPE would by
  // default end the test process.
  send(client, response.data(), response.size(), MSG_NOSIGNAL);
}
