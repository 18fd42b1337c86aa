/*
 * Builds the about box: a picture taken from the window icon beside a column of labels for the
 * name, version, build, web and mail links, system text and physical memory, above an OK button.
 * MemTotalKb reads the total out of /proc/meminfo text. ShortDate writes the build date the
 * interface locale's way. Both give something usable on bad input, so the dialog still opens. Link
 * labels open their address through the desktop's handler and are underlined only while hovered.
 */
#include "ui/dialogs/about_window.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/settings/version_info.h"
#include "ui/app/bug_report.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/interface_locale.h"

namespace curvella::ui {

namespace {

// The link is drawn as rich text but opened by hand: external links are off and linkActivated
// passes the original QUrl to QDesktopServices, so the escaped href is only for display.
QLabel* LinkLabel(const QString& text, const QUrl& url, QWidget* parent) {
  // Underlined only while the mouse is over it, as a web link in a dialog.
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setText(QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>")
                     .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
  label->setOpenExternalLinks(false);
  label->setCursor(Qt::PointingHandCursor);
  QObject::connect(label, &QLabel::linkActivated, label, [url] { QDesktopServices::openUrl(url); });
  // linkHovered sends an empty link when the mouse leaves, so the label is rebuilt with no
  // underline; any non-empty link turns the underline on.
  QObject::connect(label, &QLabel::linkHovered, label, [label, text, url](const QString& link) {
    const char* decoration = link.isEmpty() ? "none" : "underline";
    label->setText(QStringLiteral("<a href=\"%1\" style=\"text-decoration:%3\">%2</a>")
                       .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped(),
                            QLatin1String(decoration)));
  });
  return label;
}

}  // namespace

// Only the first line that starts with the key counts. Blanks after it are skipped and the leading
// digits read, so "MemTotal:   16318540 kB" gives 16318540.
std::optional<std::uint64_t> MemTotalKb(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemTotal:";
  size_t at = 0;
  while (at < meminfo.size()) {
    const size_t end = std::min(meminfo.find('\n', at), meminfo.size());
    std::string_view line = meminfo.substr(at, end - at);
    // end is clamped to the size, so end + 1 steps past the text after the last line and ends the
    // loop; a last line without a newline is still read.
    at = end + 1;
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::uint64_t kb = 0;
    const auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    // A MemTotal line without leading digits gives no value at once instead of searching on; a
    // text with no such line falls out of the loop to nullopt.
    if (ec != std::errc() || p == line.data()) return std::nullopt;
    return kb;
  }
  return std::nullopt;
}

QString ShortDate(const std::string& isoDate, const QLocale& locale) {
  const QDate date = QDate::fromString(QString::fromStdString(isoDate), Qt::ISODate);
  return date.isValid() ? locale.toString(date, QLocale::ShortFormat) : QString::fromStdString(isoDate);
}

TwndAbout::TwndAbout(const TVersionInfo& version, const TWebAddresses& web, QWidget* parent) : QDialog(parent) {
  setWindowTitle(FormText("About"));
  auto* picture = new QLabel(this);
  // windowIcon falls back to the parent's or the application's icon when the dialog has none of
  // its own.
  picture->setPixmap(windowIcon().pixmap(96, 96));
  picture->setAlignment(Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  auto* name = new QLabel(QStringLiteral("<b>Curvella</b>"), this);
  name->setTextFormat(Qt::RichText);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  name->setFont(big);
  texts->addWidget(name);
  m_version = new QLabel(QString::fromStdString(TxtFmt("Version", {version.ProductVersion()})), this);
  // Dates and amounts as the interface language writes them.
  const QLocale locale = InterfaceLocale();
  m_build = new QLabel(QString::fromStdString(TxtFmt("Version_Build", {version.FileVersion(),
                                                                       ShortDate(version.FileDate(), locale).toStdString()})),
                       this);
  texts->addWidget(m_version);
  texts->addWidget(m_build);
  texts->addSpacing(8);
  // The active language's locale id picks the site address handed to SiteAddress.
  const int localeId = TLanguage::Instance().Active().localeId;
  if (!web.Site.empty()) {
    const QString site = QString::fromStdString(SiteAddress(web.Site, localeId));
    texts->addWidget(LinkLabel(site, QUrl(site), this));
  }
  if (!web.SupportMail.empty()) {
    const QString mail = QString::fromStdString(web.SupportMail);
    texts->addWidget(LinkLabel(mail, MailUrl(mail, QStringLiteral("Curvella feedback"), {}), this));
  }
  texts->addWidget(new QLabel(FormText("Curvella is free software made by its contributors."), this));
  texts->addSpacing(8);
  texts->addWidget(new QLabel(OperatingSystemText(), this));
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  std::optional<std::uint64_t> kb;
  // An unreadable file or a missing total leaves kb empty: no memory label is made and MemoryLabel
  // stays null.
  if (meminfo.open(QIODevice::ReadOnly)) kb = MemTotalKb(meminfo.readAll().toStdString());
  if (kb) {
    // The total is grouped the interface locale's way and put in place of %s in the translated
    // text.
    const QString amount = FormText("%s KB").replace(QStringLiteral("%s"), locale.toString(static_cast<qulonglong>(*kb)));
    m_memory = new QLabel(FormText("Available physical memory:") + QLatin1Char(' ') + amount, this);
    texts->addWidget(m_memory);
  }

  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addSpacing(12);
  top->addLayout(texts, 1);

  QDialogButtonBox* buttons = MakeDialogButtons(this);
  buttons->setStandardButtons(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(Txt("KavDialog_OK")));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace curvella::ui
