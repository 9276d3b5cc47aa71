#pragma once
// A real HTTP server on 127.0.0.1 for tests: the port is chosen by the OS, routes can be added while
// it runs, every request is counted by path, and the server stops when the object goes.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace puddle::testing {

class LocalHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::chrono::milliseconds delay{0};  // before answering (for timeouts)
    bool chunked = false;                // no Content-Length: the client cannot refuse early
    std::string location;                // a redirect target
  };

  LocalHttpServer() {
    server_.set_tcp_nodelay(true);  // no 40 ms delayed-ACK stalls on loopback
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LocalHttpServer() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  void Serve(const std::string& path, const std::string& body, const std::string& contentType = "text/plain") {
    Serve(path, Route{200, body, contentType});
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
  }
  int TotalRequests() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [path, count] : counts_) n += count;
    return n;
  }

 private:
  void Handle(const httplib::Request& request, httplib::Response& response) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      ++counts_[request.path];
      auto it = routes_.find(request.path);
      if (it == routes_.end()) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
      }
      route = it->second;
    }
    // Sleeps in short steps so that stopping the server never waits long.
    auto until = std::chrono::steady_clock::now() + route.delay;
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    response.status = route.status;
    if (!route.location.empty()) response.set_header("Location", route.location);
    if (route.chunked) {
      auto body = std::make_shared<std::string>(route.body);
      response.set_chunked_content_provider(route.contentType, [body](size_t offset, httplib::DataSink& sink) {
        if (offset < body->size()) {
          size_t n = std::min<size_t>(4096, body->size() - offset);
          sink.write(body->data() + offset, n);
        } else {
          sink.done();
        }
        return true;
      });
    } else {
      response.set_content(route.body, route.contentType);
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> counts_;
};

}  // namespace puddle::testing
