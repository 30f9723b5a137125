#pragma once

#include "imaging/bitmap32.h"
#include "imaging/prompter.h"

#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace fotelle {

// Decodes the pictures an open will ask for on a few worker threads, ahead of
// the thread that builds the layers, so that decoding uses every core while
// the document is still built on one thread in stack order. At most one
// decoded picture per worker waits beyond the one being asked for: memory
// does not grow with the number of pictures decoded ahead.
class PicturePrefetch {
 public:
  // Work done on a decoded picture where it was decoded, before it is handed
  // over (a fill analyses each photo's subject so). It must not throw.
  using Decoded = std::function<void(const QString& path, const Bitmap32& picture)>;

  // `paths`: distinct files, in the order the open asks for them. Starts
  // `workers` threads (none for an empty list). Decodes are charged to
  // `allowance` when given; `decoded` runs after each picture read.
  PicturePrefetch(std::vector<QString> paths, int workers, DecodeAllowance* allowance = nullptr,
                  Decoded decoded = {});
  // Stops the workers; a decode under way is finished and dropped.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // What LoadPictureFile(path, picture, prompter) gives, the same messages
  // told to `prompter` on the calling thread and the same exception thrown.
  // Pictures the list holds before `path` and that were not asked for are
  // dropped; a path not on the list (or asked again) is decoded here.
  bool take(const QString& path, Bitmap32& picture, Prompter& prompter);

 private:
  // What the decode told: (is an error, text, detail).
  using Message = std::tuple<bool, QString, QString>;
  struct Item {
    enum class State { Waiting, Decoding, Done, Dropped };
    QString path;
    State state = State::Waiting;
    Bitmap32 picture;
    bool loaded = false;
    std::vector<Message> messages;
    std::exception_ptr error;
  };
  void work();
  void decode(Item& item);

  std::vector<Item> items_;
  std::map<QString, int> indexOf_;
  DecodeAllowance* allowance_;
  Decoded decoded_;
  int window_;     // how many pictures may be decoded or waiting at once
  int next_ = 0;   // the next item a worker may claim
  int asked_ = 0;  // items before this one were taken or dropped
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::jthread> workers_;
};

}  // namespace fotelle
