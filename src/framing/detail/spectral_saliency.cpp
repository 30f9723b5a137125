#include "framing/detail/spectral_saliency.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace fotelle::framing::detail {

namespace {

constexpr int kMapLongSide = 64;
// Below this a side carries no spectrum worth the name; a panorama's short
// side is stretched up to it.
constexpr int kMapMinSide = 8;
// A picture whose grey levels spread less than this is one even surface.
constexpr double kFlatDeviation = 3.0;
constexpr double kRegionThreshold = 3.0;  // times the map's mean
constexpr double kPeakRatio = 4.0;        // the peak against the mean
constexpr double kMinShare = 0.1;         // of the map's whole saliency

cv::Mat channelSaliency(const cv::Mat& channel) {
  cv::Mat planes[2] = {channel.clone(), cv::Mat::zeros(channel.size(), CV_32F)};
  cv::Mat spectrum;
  cv::merge(planes, 2, spectrum);
  cv::dft(spectrum, spectrum);
  cv::split(spectrum, planes);
  cv::Mat amplitude, phase;
  cv::cartToPolar(planes[0], planes[1], amplitude, phase);
  cv::Mat logAmplitude, localMean;
  cv::log(amplitude + 1e-6f, logAmplitude);
  cv::blur(logAmplitude, localMean, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
  cv::Mat residual;
  cv::exp(logAmplitude - localMean, residual);
  cv::polarToCart(residual, phase, planes[0], planes[1]);
  cv::merge(planes, 2, spectrum);
  cv::idft(spectrum, spectrum, cv::DFT_SCALE);
  cv::split(spectrum, planes);
  cv::Mat map;
  cv::magnitude(planes[0], planes[1], map);
  return map.mul(map);
}

}  // namespace

cv::Mat SaliencyMap(const cv::Mat& bgr) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return {};
  cv::Mat grey;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  cv::Scalar mean, deviation;
  cv::meanStdDev(grey, mean, deviation);
  if (deviation[0] < kFlatDeviation) return {};

  const bool wide = bgr.cols >= bgr.rows;
  const int shortSide =
      int(double(kMapLongSide) * std::min(bgr.cols, bgr.rows) / std::max(bgr.cols, bgr.rows));
  const cv::Size size = wide ? cv::Size(kMapLongSide, std::max(kMapMinSide, shortSide))
                             : cv::Size(std::max(kMapMinSide, shortSide), kMapLongSide);
  cv::Mat small;
  cv::resize(bgr, small, size, 0, 0, cv::INTER_AREA);
  small.convertTo(small, CV_32FC3, 1.0 / 255);
  std::vector<cv::Mat> bgrPlanes;
  cv::split(small, bgrPlanes);
  const cv::Mat &b = bgrPlanes[0], &g = bgrPlanes[1], &r = bgrPlanes[2];
  // Opponent channels: intensity, red against green, blue against yellow.
  // (OpenCV's Lab conversion would do, but builds its tables on first use,
  // which took three times a whole analysis.)
  const cv::Mat channels[] = {(r + g + b) / 3, r - g, b - (r + g) / 2};
  cv::Mat map = cv::Mat::zeros(size, CV_32F);
  for (const cv::Mat& c : channels) map += channelSaliency(c);
  cv::GaussianBlur(map, map, cv::Size(0, 0), 2.5);
  // The spectrum sees the picture as repeating, so its edges meet the
  // opposite ones and stand out where nothing does: the map's outer pixels
  // are not taken.
  const int border = std::max(1, std::min(map.cols, map.rows) / 24);
  if (map.cols > 2 * border && map.rows > 2 * border) {
    cv::Mat inner = map(cv::Rect(border, border, map.cols - 2 * border, map.rows - 2 * border));
    cv::Mat kept = cv::Mat::zeros(size, CV_32F);
    inner.copyTo(kept(cv::Rect(border, border, inner.cols, inner.rows)));
    map = kept;
  }
  return map;
}

std::optional<Box> SalientRegion(const cv::Mat& bgr) {
  const cv::Mat map = SaliencyMap(bgr);
  if (map.empty()) return std::nullopt;
  const double mean = cv::mean(map)[0];
  double peak = 0;
  cv::minMaxLoc(map, nullptr, &peak);
  if (!(mean > 0) || peak < kPeakRatio * mean) return std::nullopt;

  const cv::Mat above = map > kRegionThreshold * mean;
  cv::Mat labels, stats, centres;
  const int count = cv::connectedComponentsWithStats(above, labels, stats, centres, 8, CV_32S);
  if (count < 2) return std::nullopt;
  std::vector<double> held(size_t(count), 0);
  for (int y = 0; y < map.rows; ++y) {
    const float* m = map.ptr<float>(y);
    const int* l = labels.ptr<int>(y);
    for (int x = 0; x < map.cols; ++x) held[size_t(l[x])] += m[x];
  }
  const double total = cv::sum(map)[0];
  int best = 1;
  for (int i = 2; i < count; ++i) {
    if (held[size_t(i)] > held[size_t(best)]) best = i;
  }
  if (held[size_t(best)] < kMinShare * total) return std::nullopt;
  return Box{double(stats.at<int>(best, cv::CC_STAT_LEFT)) / map.cols,
             double(stats.at<int>(best, cv::CC_STAT_TOP)) / map.rows,
             double(stats.at<int>(best, cv::CC_STAT_WIDTH)) / map.cols,
             double(stats.at<int>(best, cv::CC_STAT_HEIGHT)) / map.rows};
}

}  // namespace fotelle::framing::detail
