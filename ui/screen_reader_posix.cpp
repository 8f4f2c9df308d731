// The screen reader of a Linux desktop hears the window over the AT-SPI accessibility bus.

#include "ui/screen_reader.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace tamvelor {
namespace {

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

} // namespace

void sayToScreenReader(QObject* /*source*/, const QString& text) {
    sayToTheFocus(text, 0);
}

} // namespace tamvelor
