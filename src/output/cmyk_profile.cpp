/*
 * Turns an ICC printer profile on disk into an object that converts rows of sRGB pixels to CMYK.
 * Reading checks the raw bytes first, then has Little CMS open them, then checks class and colour
 * space, and links a transform last, so that each refusal can name its own reason. The transform
 * and its context live in a shared holder that outlasts the reading, and converting only runs that
 * transform.
 */
#include "output/cmyk_profile.h"

#include "imaging/picture_error.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <lcms2.h>

#include <vector>

namespace fotelle {

namespace {

// Real printer profiles are a few megabytes at most; a larger file is
// something else and is not read into memory.
constexpr qint64 kMaxProfileBytes = 64 << 20;
// The ICC header, then the count of its tags.
constexpr qsizetype kHeaderBytes = 128 + 4;
constexpr qsizetype kSignatureAt = 36;

// Opaque sRGB pixels as a Bitmap32 keeps them in memory.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr cmsUInt32Number kPixelFormat = TYPE_BGRA_8;
#else
// With alpha in the top byte, the pixel 0xFF102030 lies in memory as FF 10 20 30 here, and as 30
// 20 10 FF on a little-endian machine.
constexpr cmsUInt32Number kPixelFormat = TYPE_ARGB_8;
#endif

// The reason is a clause without a full stop, since the sentence is finished here. It never
// returns, so the checks that call it need no else branch.
[[noreturn]] void refuse(const QString& path, const QString& reason) {
  throw PictureError(
      ("The colour profile " + path + " cannot be used: " + reason + ".").toStdString());
}

// An output profile has no case of its own, because the caller asks only after ruling that class
// out.
QString kindOf(cmsProfileClassSignature kind) {
  switch (kind) {
    case cmsSigDisplayClass:
      return "a display profile";
    case cmsSigInputClass:
      return "an input (scanner or camera) profile";
    case cmsSigLinkClass:
      return "a device link";
    case cmsSigAbstractClass:
      return "an abstract profile";
    case cmsSigColorSpaceClass:
      return "a colour space profile";
    case cmsSigNamedColorClass:
      return "a named colour profile";
    default:
      return "a profile of an unknown kind";
  }
}

QString spaceOf(cmsColorSpaceSignature space) {
  switch (space) {
    case cmsSigRgbData:
      return "RGB";
    case cmsSigGrayData:
      return "grey";
    case cmsSigLabData:
      return "Lab";
    case cmsSigXYZData:
      return "XYZ";
    case cmsSigCmyData:
      return "CMY";
    default:
      return QString("of %1 channels").arg(cmsChannelsOf(space));
  }
}

}  // namespace

// Owns both Little CMS handles. Copying is forbidden because two owners would free them twice, and
// because the context keeps this object's address for its messages.
struct CmykProfile::Conversion {
  cmsContext context = nullptr;
  cmsHTRANSFORM transform = nullptr;
  // What Little CMS said last, for the message.
  std::string said;

  Conversion() {
    context = cmsCreateContext(nullptr, this);
    if (context != nullptr) {
      cmsSetLogErrorHandlerTHR(context, [](cmsContext c, cmsUInt32Number, const char* text) {
        // Only this context's messages come here, but make sure.
        if (auto* self = static_cast<Conversion*>(cmsGetContextUserData(c))) self->said = text;
      });
    }
  }
  ~Conversion() {
    // The transform was made inside the context, so it has to go first.
    if (transform != nullptr) cmsDeleteTransform(transform);
    if (context != nullptr) cmsDeleteContext(context);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  QString saidAfter(const QString& what) const {
    return said.empty() ? what : what + " (" + QString::fromStdString(said) + ")";
  }
};

CmykProfile CmykProfile::read(const QString& path) {
  if (QFileInfo(path).isDir()) refuse(path, "it is a folder");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) refuse(path, file.errorString());
  if (file.size() > kMaxProfileBytes) refuse(path, "the file is too large for a colour profile");
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) refuse(path, file.errorString());
  // The length is tested first; past this point the header's fields can be read without running
  // off the end.
  if (data.size() < kHeaderBytes || data.mid(kSignatureAt, 4) != "acsp") {
    refuse(path, "it is not an ICC colour profile");
  }
  // Little CMS reads what there is of a cut file; the header says how long
  // the profile is.
  const quint32 declared = qFromBigEndian<quint32>(data.constData());
  // The size is the header's first four bytes, big-endian: 00 08 00 00 means 524288. A file longer
  // than that passes, and its extra bytes are kept.
  if (declared > quint32(data.size())) {
    refuse(path,
           QString("the file is cut short (%1 of its %2 bytes)").arg(data.size()).arg(declared));
  }

  // Declared before the two profile handles, so when a check below throws, they are closed before
  // their context is deleted.
  auto conversion = std::make_shared<Conversion>();
  if (conversion->context == nullptr) refuse(path, "Little CMS could not start");
  const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(
      cmsOpenProfileFromMemTHR(conversion->context, data.constData(), cmsUInt32Number(data.size())),
      &cmsCloseProfile);
  if (!profile) refuse(path, conversion->saidAfter("Little CMS cannot read it"));
  const cmsProfileClassSignature kind = cmsGetDeviceClass(profile.get());
  if (kind != cmsSigOutputClass) refuse(path, "it is " + kindOf(kind) + ", not a printer profile");
  const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
  if (space != cmsSigCmykData) {
    refuse(path, "its colours are " + spaceOf(space) + ", not CMYK");
  }
  const std::unique_ptr<void, decltype(&cmsCloseProfile)> srgb(
      cmsCreate_sRGBProfileTHR(conversion->context), &cmsCloseProfile);
  if (!srgb) refuse(path, conversion->saidAfter("Little CMS could not make the sRGB profile"));
  // The finished transform no longer needs the profiles it was linked from, so both may close when
  // this function ends.
  conversion->transform = cmsCreateTransformTHR(
      conversion->context, srgb.get(), kPixelFormat, profile.get(), TYPE_CMYK_8,
      INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
  if (conversion->transform == nullptr) {
    // Little CMS says only that it could not link them.
    refuse(path, "it holds no table that converts colours into its CMYK");
  }

  CmykProfile p;
  p.path_ = path;
  // The first call, without a buffer, returns the size in bytes, not characters: with a 4-byte
  // wchar_t, 80 bytes give 80 / 4 + 1 = 21 elements, the last a spare zero.
  const cmsUInt32Number chars =
      cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
  if (chars > 0) {
    std::vector<wchar_t> text(chars / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", text.data(),
                      cmsUInt32Number(text.size() * sizeof(wchar_t)));
    p.description_ = QString::fromWCharArray(text.data()).trimmed();
  }
  if (p.description_.isEmpty()) p.description_ = QFileInfo(path).fileName();
  // The length is passed because profile data contains zero bytes, which would otherwise end the
  // string early.
  p.bytes_ = std::make_shared<const std::string>(data.constData(), size_t(data.size()));
  p.conversion_ = std::move(conversion);
  return p;
}

// The output buffer must hold 4 * count bytes, so 100 pixels need 400. Alpha is skipped, not
// blended.
void CmykProfile::convert(const uint32_t* pixels, uint8_t* cmyk, int count) const {
  // A transform keeps no state between calls (Little CMS 2.3 and later).
  cmsDoTransform(conversion_->transform, pixels, cmyk, cmsUInt32Number(count));
}

}  // namespace fotelle
