// SPDX-License-Identifier: MIT
#include "Udev.h"

#include <QLibrary>

#include <libudev.h>

#include <sys/sysmacros.h>

namespace Udev {

namespace {

// libudev, loaded when first asked: linked, it cost every start of the programs 6 % more instructions,
// and a run on a folder given asks udev nothing.
struct Library
{
    // decltype takes only the types from libudev.h; it makes no reference to the functions, so the
    // program needs no linking to libudev.
    decltype(&udev_new) newContext = nullptr;
    decltype(&udev_unref) unrefContext = nullptr;
    decltype(&udev_device_new_from_devnum) deviceFromNumbers = nullptr;
    decltype(&udev_device_unref) unrefDevice = nullptr;
    decltype(&udev_device_get_properties_list_entry) properties = nullptr;
    decltype(&udev_list_entry_get_next) next = nullptr;
    decltype(&udev_list_entry_get_name) name = nullptr;
    decltype(&udev_list_entry_get_value) value = nullptr;

    // All or nothing: properties() checks this once and then calls the pointers without further
    // tests, so a function added here belongs in this list too.
    bool loaded() const
    {
        return newContext && unrefContext && deviceFromNumbers && unrefDevice && properties && next && name &&
               value;
    }
};

// The cast is unchecked: the symbol's name must belong to the function whose type the pointer has.
// A symbol not found leaves the pointer null, which loaded() reports.
template <typename Function> void resolve(QLibrary &library, const char *symbol, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(symbol));
}

const Library &library()
{
    // Runs once, on the first call, even with several threads asking. A failure is kept as well:
    // without the library all pointers stay null, and it is not tried again.
    static const Library functions = [] {
        Library found;
        // Version 1 asks for libudev.so.1, the name present without development packages. The
        // QLibrary object ends with this function, but its destructor does not unload the library,
        // so the pointers stay good.
        QLibrary library(QStringLiteral("udev"), 1);
        if (!library.load())
            return found;
        resolve(library, "udev_new", &found.newContext);
        resolve(library, "udev_unref", &found.unrefContext);
        resolve(library, "udev_device_new_from_devnum", &found.deviceFromNumbers);
        resolve(library, "udev_device_unref", &found.unrefDevice);
        resolve(library, "udev_device_get_properties_list_entry", &found.properties);
        resolve(library, "udev_list_entry_get_next", &found.next);
        resolve(library, "udev_list_entry_get_name", &found.name);
        resolve(library, "udev_list_entry_get_value", &found.value);
        return found;
    }();
    return functions;
}

} // namespace

QHash<QString, QString> properties(unsigned major, unsigned minor)
{
    QHash<QString, QString> properties;
    const Library &udev = library();
    if (!udev.loaded())
        return properties;
    // `struct` is needed here: the local variable `udev` hides the type of the same name.
    struct udev *context = udev.newContext();
    if (!context)
        return properties;
    // 'b' asks for the block device, as character devices have numbers of their own. Numbers no
    // device has give null, and the result stays empty.
    if (udev_device *device = udev.deviceFromNumbers(context, 'b', makedev(major, minor))) {
        // The list belongs to the device: names and values are copied into QStrings before the
        // device is released, and the context goes last.
        for (udev_list_entry *entry = udev.properties(device); entry; entry = udev.next(entry))
            properties.insert(QString::fromUtf8(udev.name(entry)), QString::fromUtf8(udev.value(entry)));
        udev.unrefDevice(device);
    }
    udev.unrefContext(context);
    return properties;
}

} // namespace Udev
