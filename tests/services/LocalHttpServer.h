#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the tests: one connection at a time, "Connection: close".
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  struct Received {
    std::string method, path, contentType, body;
  };
  struct Reply {
    int status = 200;
    std::string body = "ok";
    std::string extraHeaders;  // each ending in "\r\n"
    double delaySeconds = 0;   // held back this long (the server stops early when destroyed)
  };
  using Handler = std::function<Reply(const Received&)>;

  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();

  int port() const { return port_; }
  std::string Url(const std::string& path) const;
  std::vector<Received> received() const;

  /// A loopback port that nothing listens on.
  static int ClosedPort();

 private:
  void Run();
  void Serve(int client);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Received> received_;
  std::thread thread_;
};
