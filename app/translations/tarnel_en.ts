<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>tarnel::TransferFlow</name>
    <message numerus="yes">
        <source>The dialer does not hold exactly this configuration. %n setting(s) differ:</source>
        <translation>
            <numerusform>The dialer does not hold exactly this configuration. %n setting differs:</numerusform>
            <numerusform>The dialer does not hold exactly this configuration. %n settings differ:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tarnel::InstallerTools</name>
    <message numerus="yes">
        <source>%n setting(s) differ between the form and the dialer:</source>
        <translation>
            <numerusform>%n setting differs between the form and the dialer:</numerusform>
            <numerusform>%n settings differ between the form and the dialer:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n bad row(s); nothing was changed.</source>
        <translation>
            <numerusform>%1 has %n bad row; nothing was changed.</numerusform>
            <numerusform>%1 has %n bad rows; nothing was changed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n number(s) put in from entry %1 on. Not put in:</source>
        <translation>
            <numerusform>%n number was put in from entry %1 on. Not put in:</numerusform>
            <numerusform>%n numbers were put in from entry %1 on. Not put in:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tarnel::CoreTexts</name>
    <message numerus="yes">
        <source>The dialer stopped sending at %1 (%n bytes of its answer had come).</source>
        <translation>
            <numerusform>The dialer stopped sending at %1 (%n byte of its answer had come).</numerusform>
            <numerusform>The dialer stopped sending at %1 (%n bytes of its answer had come).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The dialer stopped answering at %1 (%n bytes of its answer had come).</source>
        <translation>
            <numerusform>The dialer stopped answering at %1 (%n byte of its answer had come).</numerusform>
            <numerusform>The dialer stopped answering at %1 (%n bytes of its answer had come).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n past the end of the list (%1 entries), not put in: %2</source>
        <translation>
            <numerusform>%n past the end of the list (%1 entries), not put in: %2</numerusform>
            <numerusform>%n past the end of the list (%1 entries), not put in: %2</numerusform>
        </translation>
    </message>
</context>
</TS>
