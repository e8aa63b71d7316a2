#pragma once

#include <string>
#include <vector>

// What the system knows of a serial port (sysfs, /dev/serial/by-id), for a listing of the ports.
struct SerialPortFacts {
    std::string device;            // the device the path leads to (/dev/pts/3); "" when it does not exist
    std::string driver;            // ftdi_sio, serial8250; "" when sysfs does not list the device
    std::string usbVendor;         // the USB device's idVendor (0403), "" when it is no USB device
    std::string usbProduct;        // idProduct (6001)
    std::string usbSerial;         // its serial number, when it has one
    std::string usbName;           // manufacturer and product, as the device names itself
    std::vector<std::string> byId; // the /dev/serial/by-id names that point at the device

    bool IsPseudoTerminal() const { return device.starts_with("/dev/pts/"); }

    // The facts of the port at `path`. `root` is prefixed to the /sys and /dev/serial paths
    // ("" reads the running system); `path` itself is resolved on the running system.
    static SerialPortFacts Read(const std::string& root, const std::string& path);
};
