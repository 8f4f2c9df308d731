#include "platform.h"

#include "catalogue/input_file.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#ifdef _WIN32
#include <QWidget>

// windows.h comes first: the other two build on it.
#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>
#endif

#ifdef TAMVELOR_ATSPI_ANNOUNCEMENTS
#include <QComboBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLineEdit>
#include <QTimer>

#include <vector>
#endif

namespace tamvelor {
namespace {

Platform::BoxObserver& observer() {
    static Platform::BoxObserver instance;
    return instance;
}

Platform::AnnouncementObserver& announcementObserver() {
    static Platform::AnnouncementObserver instance;
    return instance;
}

Platform::AccessibilityObserver& accessibilityObserver() {
    static Platform::AccessibilityObserver instance;
    return instance;
}

#ifdef TAMVELOR_ATSPI_ANNOUNCEMENTS

// What has the keyboard focus as assistive technology sees it: the focused widget, or the item
// of a list that is current in it. An editable box is two objects to a screen reader, the box
// and its text field, and the reader follows whichever it last heard of: both are named.
std::vector<QAccessibleInterface*> focusedInterfaces() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return {};
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(focused);
    for (int depth = 0; found && depth < 4; ++depth) {
        QAccessibleInterface* inner = found->focusChild();
        if (!inner || inner == found)
            break;
        found = inner;
    }
    std::vector<QAccessibleInterface*> interfaces;
    if (found)
        interfaces.push_back(found);
    if (auto* box = qobject_cast<QComboBox*>(focused); box && box->lineEdit())
        if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(box->lineEdit()); field != found)
            interfaces.push_back(field);
    return interfaces;
}

// An object as AT-SPI names it in its events: the bus name of the application and a path.
struct AtSpiObjectReference {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const AtSpiObjectReference& reference) {
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AtSpiObjectReference& reference) {
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace tamvelor

Q_DECLARE_METATYPE(tamvelor::AtSpiObjectReference)

namespace tamvelor {
namespace {

// Qt's bridge (6.4) sends alerts nowhere, and its description and name changes carry no text, so
// a screen reader such as Orca hears nothing of a count that changes beside the focus. Orca does
// read out the new description of the object that has the focus, with the text the event
// carries; the event goes out on the bridge's own connection to the accessibility bus, under
// the path the bridge gives that object, so that it belongs to the object the reader knows.
void sayOnAccessibilityBus(QAccessibleInterface* focused, const QString& text) {
    const QDBusConnection bus(QStringLiteral("a11y")); // opened by Qt's bridge once a reader runs
    if (!focused || !bus.isConnected())
        return;
    static const bool registered = [] {
        qDBusRegisterMetaType<AtSpiObjectReference>();
        return true;
    }();
    (void)registered;
    const QString path =
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(focused));
    QDBusMessage change = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    const AtSpiObjectReference application{bus.baseService(),
                                           QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    change << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
           << QVariant::fromValue(application);
    bus.send(change);
}

// A choice from the publisher box's list runs the search while the list is closing: the window is
// active again only once the system has said so, and a screen reader hears the window's focus
// anew then. The count waits for it, or it would go to the closed list.
void sayToTheFocus(const QString& text, int attempt) {
    constexpr int kAttempts = 5;
    constexpr int kWaitMs = 100;
    QWidget* focused = QApplication::focusWidget();
    const bool settled = !QApplication::activePopupWidget() && focused && focused->isActiveWindow() &&
                         QGuiApplication::focusWindow() == focused->window()->windowHandle();
    if (!settled && attempt < kAttempts) {
        QTimer::singleShot(kWaitMs, qApp, [text, attempt] { sayToTheFocus(text, attempt + 1); });
        return;
    }
    for (QAccessibleInterface* interface : focusedInterfaces())
        sayOnAccessibilityBus(interface, text);
}

#endif

#ifdef _WIN32

// UI Automation's notification event, which Narrator and NVDA read out without the focus moving.
// Qt's provider for an element is out of reach, so the event is raised on the window's own host
// provider. Both functions are looked up when needed: the notification came with Windows 10
// (1709), and the build's headers do not declare it.
void sayThroughUiAutomation(QObject* source, const QString& text) {
    auto* widget = qobject_cast<QWidget*>(source);
    if (!widget || !widget->window()->testAttribute(Qt::WA_WState_Created))
        return;
    HMODULE core = GetModuleHandleW(L"UIAutomationCore.dll");
    if (!core)
        core = LoadLibraryW(L"UIAutomationCore.dll");
    if (!core)
        return;
    using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
    const auto hostProvider =
        reinterpret_cast<HostProvider>(reinterpret_cast<void*>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
    const auto raiseNotification =
        reinterpret_cast<RaiseNotification>(reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
    if (!hostProvider || !raiseNotification)
        return;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(hostProvider(reinterpret_cast<HWND>(widget->window()->winId()), &provider)) || !provider)
        return;
    constexpr int kNotificationKindOther = 4;
    constexpr int kNotificationProcessingImportantMostRecent = 1;
    BSTR said = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"Tamvelor.Count");
    raiseNotification(provider, kNotificationKindOther, kNotificationProcessingImportantMostRecent, said, activity);
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
}

#endif

} // namespace

void Platform::announce(QObject* source, const QString& text) {
    if (announcementObserver())
        announcementObserver()(text);
    QAccessibleEvent alert(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (!QAccessible::isActive())
        return;
#ifdef TAMVELOR_ATSPI_ANNOUNCEMENTS
    sayToTheFocus(text, 0);
#endif
#ifdef _WIN32
    sayThroughUiAutomation(source, text);
#endif
}

bool Platform::accessibilityHeard() {
    return QAccessible::isActive() || accessibilityObserver();
}

void Platform::tellAccessibility(QAccessibleEvent* event) {
    if (accessibilityObserver())
        accessibilityObserver()(event);
    QAccessible::updateAccessibility(event);
}

void Platform::observeAccessibility(AccessibilityObserver newObserver) {
    accessibilityObserver() = std::move(newObserver);
}

void Platform::observeAnnouncements(AnnouncementObserver newObserver) {
    announcementObserver() = std::move(newObserver);
}

void Platform::observeBoxes(BoxObserver newObserver) {
    observer() = std::move(newObserver);
}

std::unique_ptr<QMessageBox> Platform::makeBox(const BoxRequest& request) {
    const QMessageBox::Icon icon =
        request.kind == BoxRequest::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    auto box = std::make_unique<QMessageBox>(icon, request.title, QString(), QMessageBox::Ok);
    // Set before the text: left automatic, a text that looks like markup would be read as such.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    return box;
}

namespace {

void show(const BoxRequest& request) {
    if (observer()) {
        observer()(request);
        return;
    }
    Platform::makeBox(request)->exec();
}

} // namespace

void Platform::showError(const QString& message) {
    show({BoxRequest::Kind::Error, QApplication::applicationName(), message + QLatin1Char('.')});
}

void Platform::showMessage(const QString& title, const QString& text) {
    show({BoxRequest::Kind::Message, title, text});
}

bool Platform::openDocument(const std::string& pathBytes) {
    // A file URL built from the path, never a command line: the name cannot become arguments.
    return isFile(pathBytes) && QDesktopServices::openUrl(documentUrl(pathBytes));
}

QUrl Platform::documentUrl(const std::string& pathBytes) {
#ifdef _WIN32
    return QUrl::fromLocalFile(QString::fromUtf8(pathBytes));
#else
    // A name decoded to text and back would lose the bytes that are not UTF-8 (a folder named
    // in Windows-1251); percent-encoded, they reach the viewer as they lie on the disk.
    if (pathBytes.empty() || pathBytes.front() != '/')
        return QUrl::fromLocalFile(QFileInfo(pathText(pathBytes)).absoluteFilePath());
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(pathBytes).toPercentEncoding("/"), QUrl::StrictMode);
#endif
}

std::string Platform::pathBytes(const QString& path) {
#ifdef _WIN32
    return path.toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString Platform::pathText(const std::string& bytes) {
#ifdef _WIN32
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}

} // namespace tamvelor
