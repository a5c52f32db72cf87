<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sk_SK" sourcelanguage="en">
<context>
    <name>tarnel::SettingsInventory</name>
    <message>
        <source>1. number</source>
        <translation>1. číslo</translation>
    </message>
    <message>
        <source>Phone number to which SMS will be sent when changing status 1st input</source>
        <translation>Telefónne číslo, na ktoré sa pošle SMS pri zmene stavu 1. vstupu</translation>
    </message>
    <message>
        <source>1st input, SMS number 1</source>
        <translation>1. vstup, číslo pre SMS 1</translation>
    </message>
    <message>
        <source>2. number</source>
        <translation>2. číslo</translation>
    </message>
    <message>
        <source>1st input, SMS number 2</source>
        <translation>1. vstup, číslo pre SMS 2</translation>
    </message>
    <message>
        <source>3. number</source>
        <translation>3. číslo</translation>
    </message>
    <message>
        <source>1st input, SMS number 3</source>
        <translation>1. vstup, číslo pre SMS 3</translation>
    </message>
    <message>
        <source>4. number</source>
        <translation>4. číslo</translation>
    </message>
    <message>
        <source>1st input, SMS number 4</source>
        <translation>1. vstup, číslo pre SMS 4</translation>
    </message>
    <message>
        <source>5. number</source>
        <translation>5. číslo</translation>
    </message>
    <message>
        <source>1st input, SMS number 5</source>
        <translation>1. vstup, číslo pre SMS 5</translation>
    </message>
    <message>
        <source>6. number</source>
        <translation>6. číslo</translation>
    </message>
    <message>
        <source>1st input, SMS number 6</source>
        <translation>1. vstup, číslo pre SMS 6</translation>
    </message>
    <message>
        <source>7. number</source>
        <translation>7. číslo</translation>
    </message>
    <message>
        <source>1st input, SMS number 7</source>
        <translation>1. vstup, číslo pre SMS 7</translation>
    </message>
    <message>
        <source>8. number</source>
        <translation>8. číslo</translation>
    </message>
    <message>
        <source>1st input, SMS number 8</source>
        <translation>1. vstup, číslo pre SMS 8</translation>
    </message>
    <message>
        <source>Text SMS
when input
activated</source>
        <translation>Text SMS
pri aktivácii
vstupu</translation>
    </message>
    <message>
        <source>Text message sended when 1st input will be activated</source>
        <translation>Textová správa odoslaná pri aktivácii 1. vstupu</translation>
    </message>
    <message>
        <source>1st input, SMS text when activated</source>
        <translation>1. vstup, text SMS pri aktivácii</translation>
    </message>
    <message>
        <source>Text SMS
when input
deactivated</source>
        <translation>Text SMS
pri deaktivácii
vstupu</translation>
    </message>
    <message>
        <source>Text message sended when 1st input will be deactivated</source>
        <translation>Textová správa odoslaná pri deaktivácii 1. vstupu</translation>
    </message>
    <message>
        <source>1st input, SMS text when deactivated</source>
        <translation>1. vstup, text SMS pri deaktivácii</translation>
    </message>
    <message>
        <source>Phone numbers used for playing the voice messages when 1st input will be activated</source>
        <translation>Telefónne čísla, na ktorých sa prehrá hlasová správa pri aktivácii 1. vstupu</translation>
    </message>
    <message>
        <source>Ph. num. for voice messages</source>
        <translation>Tel. čísla pre hlasové správy</translation>
    </message>
    <message>
        <source>1st input, voice call number 1</source>
        <translation>1. vstup, číslo pre hlasovú správu 1</translation>
    </message>
    <message>
        <source>1st input, voice call number 2</source>
        <translation>1. vstup, číslo pre hlasovú správu 2</translation>
    </message>
    <message>
        <source>1st input, voice call number 3</source>
        <translation>1. vstup, číslo pre hlasovú správu 3</translation>
    </message>
    <message>
        <source>1st input, voice call number 4</source>
        <translation>1. vstup, číslo pre hlasovú správu 4</translation>
    </message>
    <message>
        <source>1st input, voice call number 5</source>
        <translation>1. vstup, číslo pre hlasovú správu 5</translation>
    </message>
    <message>
        <source>1st input, voice call number 6</source>
        <translation>1. vstup, číslo pre hlasovú správu 6</translation>
    </message>
    <message>
        <source>1st input, voice call number 7</source>
        <translation>1. vstup, číslo pre hlasovú správu 7</translation>
    </message>
    <message>
        <source>1st input, voice call number 8</source>
        <translation>1. vstup, číslo pre hlasovú správu 8</translation>
    </message>
    <message>
        <source>Normal open</source>
        <translation>Spínací</translation>
    </message>
    <message>
        <source>Input will be activated by connect to 0V (GND).</source>
        <translation>Vstup sa aktivuje pripojením na 0 V (GND).</translation>
    </message>
    <message>
        <source>Input type</source>
        <translation>Typ vstupu</translation>
    </message>
    <message>
        <source>1st input, input type Normal open</source>
        <translation>1. vstup, typ vstupu spínací</translation>
    </message>
    <message>
        <source>Normal close</source>
        <translation>Rozpínací</translation>
    </message>
    <message>
        <source>Input will be activated by disconnect from 0V (GND).</source>
        <translation>Vstup sa aktivuje odpojením od 0 V (GND).</translation>
    </message>
    <message>
        <source>1st input, input type Normal close</source>
        <translation>1. vstup, typ vstupu rozpínací</translation>
    </message>
    <message>
        <source>Phone number to which SMS will be sent when changing status 2nd input</source>
        <translation>Telefónne číslo, na ktoré sa pošle SMS pri zmene stavu 2. vstupu</translation>
    </message>
    <message>
        <source>2nd input, SMS number 1</source>
        <translation>2. vstup, číslo pre SMS 1</translation>
    </message>
    <message>
        <source>2nd input, SMS number 2</source>
        <translation>2. vstup, číslo pre SMS 2</translation>
    </message>
    <message>
        <source>2nd input, SMS number 3</source>
        <translation>2. vstup, číslo pre SMS 3</translation>
    </message>
    <message>
        <source>2nd input, SMS number 4</source>
        <translation>2. vstup, číslo pre SMS 4</translation>
    </message>
    <message>
        <source>2nd input, SMS number 5</source>
        <translation>2. vstup, číslo pre SMS 5</translation>
    </message>
    <message>
        <source>2nd input, SMS number 6</source>
        <translation>2. vstup, číslo pre SMS 6</translation>
    </message>
    <message>
        <source>2nd input, SMS number 7</source>
        <translation>2. vstup, číslo pre SMS 7</translation>
    </message>
    <message>
        <source>2nd input, SMS number 8</source>
        <translation>2. vstup, číslo pre SMS 8</translation>
    </message>
    <message>
        <source>Text message sended when 2nd input will be activated</source>
        <translation>Textová správa odoslaná pri aktivácii 2. vstupu</translation>
    </message>
    <message>
        <source>2nd input, SMS text when activated</source>
        <translation>2. vstup, text SMS pri aktivácii</translation>
    </message>
    <message>
        <source>Text message sended when 2nd input will be deactivated</source>
        <translation>Textová správa odoslaná pri deaktivácii 2. vstupu</translation>
    </message>
    <message>
        <source>2nd input, SMS text when deactivated</source>
        <translation>2. vstup, text SMS pri deaktivácii</translation>
    </message>
    <message>
        <source>Phone numbers used for playing the voice messages when 2nd input will be activated</source>
        <translation>Telefónne čísla, na ktorých sa prehrá hlasová správa pri aktivácii 2. vstupu</translation>
    </message>
    <message>
        <source>2nd input, voice call number 1</source>
        <translation>2. vstup, číslo pre hlasovú správu 1</translation>
    </message>
    <message>
        <source>2nd input, voice call number 2</source>
        <translation>2. vstup, číslo pre hlasovú správu 2</translation>
    </message>
    <message>
        <source>2nd input, voice call number 3</source>
        <translation>2. vstup, číslo pre hlasovú správu 3</translation>
    </message>
    <message>
        <source>2nd input, voice call number 4</source>
        <translation>2. vstup, číslo pre hlasovú správu 4</translation>
    </message>
    <message>
        <source>2nd input, voice call number 5</source>
        <translation>2. vstup, číslo pre hlasovú správu 5</translation>
    </message>
    <message>
        <source>2nd input, voice call number 6</source>
        <translation>2. vstup, číslo pre hlasovú správu 6</translation>
    </message>
    <message>
        <source>2nd input, voice call number 7</source>
        <translation>2. vstup, číslo pre hlasovú správu 7</translation>
    </message>
    <message>
        <source>2nd input, voice call number 8</source>
        <translation>2. vstup, číslo pre hlasovú správu 8</translation>
    </message>
    <message>
        <source>2nd input, input type Normal open</source>
        <translation>2. vstup, typ vstupu spínací</translation>
    </message>
    <message>
        <source>2nd input, input type Normal close</source>
        <translation>2. vstup, typ vstupu rozpínací</translation>
    </message>
    <message>
        <source>Phone number to which will be sent SMS with the status of GSM dialer</source>
        <translation>Telefónne číslo, na ktoré sa pošle SMS so stavom GSM komunikátora</translation>
    </message>
    <message>
        <source>Status SMS number 1</source>
        <translation>Číslo pre stavovú SMS 1</translation>
    </message>
    <message>
        <source>Status SMS number 2</source>
        <translation>Číslo pre stavovú SMS 2</translation>
    </message>
    <message>
        <source>Status SMS number 3</source>
        <translation>Číslo pre stavovú SMS 3</translation>
    </message>
    <message>
        <source>Status SMS number 4</source>
        <translation>Číslo pre stavovú SMS 4</translation>
    </message>
    <message>
        <source>Status SMS number 5</source>
        <translation>Číslo pre stavovú SMS 5</translation>
    </message>
    <message>
        <source>Status SMS number 6</source>
        <translation>Číslo pre stavovú SMS 6</translation>
    </message>
    <message>
        <source>Status SMS number 7</source>
        <translation>Číslo pre stavovú SMS 7</translation>
    </message>
    <message>
        <source>Status SMS number 8</source>
        <translation>Číslo pre stavovú SMS 8</translation>
    </message>
    <message>
        <source>Send every</source>
        <translation>Posielať každých</translation>
    </message>
    <message>
        <source>Interval of automatic sending messages about GSM dialer status in days</source>
        <translation>Interval automatického posielania správ o stave GSM komunikátora v dňoch</translation>
    </message>
    <message>
        <source>(days)</source>
        <translation>(dní)</translation>
    </message>
    <message>
        <source>Status SMS interval in days</source>
        <translation>Interval stavových SMS v dňoch</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Čas</translation>
    </message>
    <message>
        <source>Time of automatic message sending about the GSM dialer status</source>
        <translation>Čas automatického posielania správy o stave GSM komunikátora</translation>
    </message>
    <message>
        <source>(hour)</source>
        <translation>(hodina)</translation>
    </message>
    <message>
        <source>Status SMS hour</source>
        <translation>Hodina stavovej SMS</translation>
    </message>
    <message>
        <source>kredit nižší ako</source>
        <translation>kredit nižší ako</translation>
    </message>
    <message>
        <source>Automatické upozornenie na nedostatočný kredit ( 0 znamená, že SMS nebudú zasielané)</source>
        <translation>Automatické upozornenie na nedostatočný kredit ( 0 znamená, že SMS nebudú zasielané)</translation>
    </message>
    <message>
        <source>Upozornenie na</source>
        <translation>Upozornenie na</translation>
    </message>
    <message>
        <source>(€)</source>
        <translation>(€)</translation>
    </message>
    <message>
        <source>Low-credit warning threshold</source>
        <translation>Hranica upozornenia na nízky kredit</translation>
    </message>
    <message>
        <source>Text SMS
- switch on</source>
        <translation>Text SMS
- zapnutie</translation>
    </message>
    <message>
        <source>Text SMS which will switch on the 1st output relay</source>
        <translation>Text SMS, ktorý zapne relé 1. výstupu</translation>
    </message>
    <message>
        <source>1st output, switch-on SMS text</source>
        <translation>1. výstup, text SMS na zapnutie</translation>
    </message>
    <message>
        <source>Text SMS
- switch off</source>
        <translation>Text SMS
- vypnutie</translation>
    </message>
    <message>
        <source>Text SMS which will switch off the 1st output relay</source>
        <translation>Text SMS, ktorý vypne relé 1. výstupu</translation>
    </message>
    <message>
        <source>1st output, switch-off SMS text</source>
        <translation>1. výstup, text SMS na vypnutie</translation>
    </message>
    <message>
        <source>Output set time (sec.)</source>
        <translation>Čas zopnutia výstupu (s)</translation>
    </message>
    <message>
        <source>Output set time in seconds, max. 255 (0=bistable mode)</source>
        <translation>Čas zopnutia výstupu v sekundách, max. 255 (0 = bistabilný režim)</translation>
    </message>
    <message>
        <source>1st output, set time in seconds</source>
        <translation>1. výstup, čas zopnutia v sekundách</translation>
    </message>
    <message>
        <source>DTMF code which will switch on the 1st output relay</source>
        <translation>DTMF kód, ktorým sa bude zapínať 1.výstup</translation>
    </message>
    <message>
        <source>1st output, DTMF switch-on code</source>
        <translation>1. výstup, DTMF kód na zapnutie</translation>
    </message>
    <message>
        <source>DTMF code which will switch off the 1st output relay</source>
        <translation>DTMF kód, ktorým sa bude vypínať 1.výstup</translation>
    </message>
    <message>
        <source>1st output, DTMF switch-off code</source>
        <translation>1. výstup, DTMF kód na vypnutie</translation>
    </message>
    <message>
        <source>Text SMS which will switch on the 2nd output relay</source>
        <translation>Text SMS, ktorý zapne relé 2. výstupu</translation>
    </message>
    <message>
        <source>2nd output, switch-on SMS text</source>
        <translation>2. výstup, text SMS na zapnutie</translation>
    </message>
    <message>
        <source>Text SMS which will switch off the 2nd output relay</source>
        <translation>Text SMS, ktorý vypne relé 2. výstupu</translation>
    </message>
    <message>
        <source>2nd output, switch-off SMS text</source>
        <translation>2. výstup, text SMS na vypnutie</translation>
    </message>
    <message>
        <source>2nd output, set time in seconds</source>
        <translation>2. výstup, čas zopnutia v sekundách</translation>
    </message>
    <message>
        <source>DTMF kód, ktorým sa bude zapínať 2.výstup</source>
        <translation>DTMF kód, ktorým sa bude zapínať 2.výstup</translation>
    </message>
    <message>
        <source>2nd output, DTMF switch-on code</source>
        <translation>2. výstup, DTMF kód na zapnutie</translation>
    </message>
    <message>
        <source>DTMF kód, ktorým sa bude vypínať 2.výstup</source>
        <translation>DTMF kód, ktorým sa bude vypínať 2.výstup</translation>
    </message>
    <message>
        <source>2nd output, DTMF switch-off code</source>
        <translation>2. výstup, DTMF kód na vypnutie</translation>
    </message>
    <message>
        <source>1. num.</source>
        <translation>1. č.</translation>
    </message>
    <message>
        <source>Phone numbers which will control the 1st output relay by ringing</source>
        <translation>Telefónne čísla, ktoré budú ovládať relé 1. výstupu prezvonením</translation>
    </message>
    <message>
        <source>1st output, ringing number 1</source>
        <translation>1. výstup, číslo na prezváňanie 1</translation>
    </message>
    <message>
        <source>2. num.</source>
        <translation>2. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 2</source>
        <translation>1. výstup, číslo na prezváňanie 2</translation>
    </message>
    <message>
        <source>3. num.</source>
        <translation>3. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 3</source>
        <translation>1. výstup, číslo na prezváňanie 3</translation>
    </message>
    <message>
        <source>4. num.</source>
        <translation>4. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 4</source>
        <translation>1. výstup, číslo na prezváňanie 4</translation>
    </message>
    <message>
        <source>5. num.</source>
        <translation>5. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 5</source>
        <translation>1. výstup, číslo na prezváňanie 5</translation>
    </message>
    <message>
        <source>6. num.</source>
        <translation>6. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 6</source>
        <translation>1. výstup, číslo na prezváňanie 6</translation>
    </message>
    <message>
        <source>7. num.</source>
        <translation>7. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 7</source>
        <translation>1. výstup, číslo na prezváňanie 7</translation>
    </message>
    <message>
        <source>8. num.</source>
        <translation>8. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 8</source>
        <translation>1. výstup, číslo na prezváňanie 8</translation>
    </message>
    <message>
        <source>9. num.</source>
        <translation>9. č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 9</source>
        <translation>1. výstup, číslo na prezváňanie 9</translation>
    </message>
    <message>
        <source>10.num.</source>
        <translation>10.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 10</source>
        <translation>1. výstup, číslo na prezváňanie 10</translation>
    </message>
    <message>
        <source>11.num.</source>
        <translation>11.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 11</source>
        <translation>1. výstup, číslo na prezváňanie 11</translation>
    </message>
    <message>
        <source>12.num.</source>
        <translation>12.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 12</source>
        <translation>1. výstup, číslo na prezváňanie 12</translation>
    </message>
    <message>
        <source>13.num.</source>
        <translation>13.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 13</source>
        <translation>1. výstup, číslo na prezváňanie 13</translation>
    </message>
    <message>
        <source>14.num.</source>
        <translation>14.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 14</source>
        <translation>1. výstup, číslo na prezváňanie 14</translation>
    </message>
    <message>
        <source>15.num.</source>
        <translation>15.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 15</source>
        <translation>1. výstup, číslo na prezváňanie 15</translation>
    </message>
    <message>
        <source>16.num.</source>
        <translation>16.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 16</source>
        <translation>1. výstup, číslo na prezváňanie 16</translation>
    </message>
    <message>
        <source>17.num.</source>
        <translation>17.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 17</source>
        <translation>1. výstup, číslo na prezváňanie 17</translation>
    </message>
    <message>
        <source>18.num.</source>
        <translation>18.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 18</source>
        <translation>1. výstup, číslo na prezváňanie 18</translation>
    </message>
    <message>
        <source>19.num.</source>
        <translation>19.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 19</source>
        <translation>1. výstup, číslo na prezváňanie 19</translation>
    </message>
    <message>
        <source>20.num.</source>
        <translation>20.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 20</source>
        <translation>1. výstup, číslo na prezváňanie 20</translation>
    </message>
    <message>
        <source>21.num.</source>
        <translation>21.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 21</source>
        <translation>1. výstup, číslo na prezváňanie 21</translation>
    </message>
    <message>
        <source>22.num.</source>
        <translation>22.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 22</source>
        <translation>1. výstup, číslo na prezváňanie 22</translation>
    </message>
    <message>
        <source>23.num.</source>
        <translation>23.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 23</source>
        <translation>1. výstup, číslo na prezváňanie 23</translation>
    </message>
    <message>
        <source>24.num.</source>
        <translation>24.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 24</source>
        <translation>1. výstup, číslo na prezváňanie 24</translation>
    </message>
    <message>
        <source>25.num.</source>
        <translation>25.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 25</source>
        <translation>1. výstup, číslo na prezváňanie 25</translation>
    </message>
    <message>
        <source>26.num.</source>
        <translation>26.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 26</source>
        <translation>1. výstup, číslo na prezváňanie 26</translation>
    </message>
    <message>
        <source>27.num.</source>
        <translation>27.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 27</source>
        <translation>1. výstup, číslo na prezváňanie 27</translation>
    </message>
    <message>
        <source>28.num.</source>
        <translation>28.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 28</source>
        <translation>1. výstup, číslo na prezváňanie 28</translation>
    </message>
    <message>
        <source>29.num.</source>
        <translation>29.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 29</source>
        <translation>1. výstup, číslo na prezváňanie 29</translation>
    </message>
    <message>
        <source>30.num.</source>
        <translation>30.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 30</source>
        <translation>1. výstup, číslo na prezváňanie 30</translation>
    </message>
    <message>
        <source>31.num.</source>
        <translation>31.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 31</source>
        <translation>1. výstup, číslo na prezváňanie 31</translation>
    </message>
    <message>
        <source>32.num.</source>
        <translation>32.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 32</source>
        <translation>1. výstup, číslo na prezváňanie 32</translation>
    </message>
    <message>
        <source>33.num.</source>
        <translation>33.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 33</source>
        <translation>1. výstup, číslo na prezváňanie 33</translation>
    </message>
    <message>
        <source>34.num.</source>
        <translation>34.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 34</source>
        <translation>1. výstup, číslo na prezváňanie 34</translation>
    </message>
    <message>
        <source>35.num.</source>
        <translation>35.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 35</source>
        <translation>1. výstup, číslo na prezváňanie 35</translation>
    </message>
    <message>
        <source>36.num.</source>
        <translation>36.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 36</source>
        <translation>1. výstup, číslo na prezváňanie 36</translation>
    </message>
    <message>
        <source>37.num.</source>
        <translation>37.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 37</source>
        <translation>1. výstup, číslo na prezváňanie 37</translation>
    </message>
    <message>
        <source>38.num.</source>
        <translation>38.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 38</source>
        <translation>1. výstup, číslo na prezváňanie 38</translation>
    </message>
    <message>
        <source>39.num.</source>
        <translation>39.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 39</source>
        <translation>1. výstup, číslo na prezváňanie 39</translation>
    </message>
    <message>
        <source>40.num.</source>
        <translation>40.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 40</source>
        <translation>1. výstup, číslo na prezváňanie 40</translation>
    </message>
    <message>
        <source>41.num.</source>
        <translation>41.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 41</source>
        <translation>1. výstup, číslo na prezváňanie 41</translation>
    </message>
    <message>
        <source>42.num.</source>
        <translation>42.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 42</source>
        <translation>1. výstup, číslo na prezváňanie 42</translation>
    </message>
    <message>
        <source>43.num.</source>
        <translation>43.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 43</source>
        <translation>1. výstup, číslo na prezváňanie 43</translation>
    </message>
    <message>
        <source>44.num.</source>
        <translation>44.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 44</source>
        <translation>1. výstup, číslo na prezváňanie 44</translation>
    </message>
    <message>
        <source>45.num.</source>
        <translation>45.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 45</source>
        <translation>1. výstup, číslo na prezváňanie 45</translation>
    </message>
    <message>
        <source>46.num.</source>
        <translation>46.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 46</source>
        <translation>1. výstup, číslo na prezváňanie 46</translation>
    </message>
    <message>
        <source>47.num.</source>
        <translation>47.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 47</source>
        <translation>1. výstup, číslo na prezváňanie 47</translation>
    </message>
    <message>
        <source>48.num.</source>
        <translation>48.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 48</source>
        <translation>1. výstup, číslo na prezváňanie 48</translation>
    </message>
    <message>
        <source>49.num.</source>
        <translation>49.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 49</source>
        <translation>1. výstup, číslo na prezváňanie 49</translation>
    </message>
    <message>
        <source>50.num.</source>
        <translation>50.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 50</source>
        <translation>1. výstup, číslo na prezváňanie 50</translation>
    </message>
    <message>
        <source>51.num.</source>
        <translation>51.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 51</source>
        <translation>1. výstup, číslo na prezváňanie 51</translation>
    </message>
    <message>
        <source>52.num.</source>
        <translation>52.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 52</source>
        <translation>1. výstup, číslo na prezváňanie 52</translation>
    </message>
    <message>
        <source>53.num.</source>
        <translation>53.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 53</source>
        <translation>1. výstup, číslo na prezváňanie 53</translation>
    </message>
    <message>
        <source>54.num.</source>
        <translation>54.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 54</source>
        <translation>1. výstup, číslo na prezváňanie 54</translation>
    </message>
    <message>
        <source>55.num.</source>
        <translation>55.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 55</source>
        <translation>1. výstup, číslo na prezváňanie 55</translation>
    </message>
    <message>
        <source>56.num.</source>
        <translation>56.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 56</source>
        <translation>1. výstup, číslo na prezváňanie 56</translation>
    </message>
    <message>
        <source>57.num.</source>
        <translation>57.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 57</source>
        <translation>1. výstup, číslo na prezváňanie 57</translation>
    </message>
    <message>
        <source>58.num.</source>
        <translation>58.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 58</source>
        <translation>1. výstup, číslo na prezváňanie 58</translation>
    </message>
    <message>
        <source>59.num.</source>
        <translation>59.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 59</source>
        <translation>1. výstup, číslo na prezváňanie 59</translation>
    </message>
    <message>
        <source>60.num.</source>
        <translation>60.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 60</source>
        <translation>1. výstup, číslo na prezváňanie 60</translation>
    </message>
    <message>
        <source>61.num.</source>
        <translation>61.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 61</source>
        <translation>1. výstup, číslo na prezváňanie 61</translation>
    </message>
    <message>
        <source>62.num.</source>
        <translation>62.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 62</source>
        <translation>1. výstup, číslo na prezváňanie 62</translation>
    </message>
    <message>
        <source>63.num.</source>
        <translation>63.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 63</source>
        <translation>1. výstup, číslo na prezváňanie 63</translation>
    </message>
    <message>
        <source>64.num.</source>
        <translation>64.č.</translation>
    </message>
    <message>
        <source>1st output, ringing number 64</source>
        <translation>1. výstup, číslo na prezváňanie 64</translation>
    </message>
    <message>
        <source>Phone numbers which will control the 2nd output relay by ringing</source>
        <translation>Telefónne čísla, ktoré budú ovládať relé 2. výstupu prezvonením</translation>
    </message>
    <message>
        <source>2nd output, ringing number 1</source>
        <translation>2. výstup, číslo na prezváňanie 1</translation>
    </message>
    <message>
        <source>2nd output, ringing number 2</source>
        <translation>2. výstup, číslo na prezváňanie 2</translation>
    </message>
    <message>
        <source>2nd output, ringing number 3</source>
        <translation>2. výstup, číslo na prezváňanie 3</translation>
    </message>
    <message>
        <source>2nd output, ringing number 4</source>
        <translation>2. výstup, číslo na prezváňanie 4</translation>
    </message>
    <message>
        <source>2nd output, ringing number 5</source>
        <translation>2. výstup, číslo na prezváňanie 5</translation>
    </message>
    <message>
        <source>2nd output, ringing number 6</source>
        <translation>2. výstup, číslo na prezváňanie 6</translation>
    </message>
    <message>
        <source>2nd output, ringing number 7</source>
        <translation>2. výstup, číslo na prezváňanie 7</translation>
    </message>
    <message>
        <source>2nd output, ringing number 8</source>
        <translation>2. výstup, číslo na prezváňanie 8</translation>
    </message>
    <message>
        <source>2nd output, ringing number 9</source>
        <translation>2. výstup, číslo na prezváňanie 9</translation>
    </message>
    <message>
        <source>2nd output, ringing number 10</source>
        <translation>2. výstup, číslo na prezváňanie 10</translation>
    </message>
    <message>
        <source>2nd output, ringing number 11</source>
        <translation>2. výstup, číslo na prezváňanie 11</translation>
    </message>
    <message>
        <source>2nd output, ringing number 12</source>
        <translation>2. výstup, číslo na prezváňanie 12</translation>
    </message>
    <message>
        <source>2nd output, ringing number 13</source>
        <translation>2. výstup, číslo na prezváňanie 13</translation>
    </message>
    <message>
        <source>2nd output, ringing number 14</source>
        <translation>2. výstup, číslo na prezváňanie 14</translation>
    </message>
    <message>
        <source>2nd output, ringing number 15</source>
        <translation>2. výstup, číslo na prezváňanie 15</translation>
    </message>
    <message>
        <source>2nd output, ringing number 16</source>
        <translation>2. výstup, číslo na prezváňanie 16</translation>
    </message>
    <message>
        <source>2nd output, ringing number 17</source>
        <translation>2. výstup, číslo na prezváňanie 17</translation>
    </message>
    <message>
        <source>2nd output, ringing number 18</source>
        <translation>2. výstup, číslo na prezváňanie 18</translation>
    </message>
    <message>
        <source>2nd output, ringing number 19</source>
        <translation>2. výstup, číslo na prezváňanie 19</translation>
    </message>
    <message>
        <source>2nd output, ringing number 20</source>
        <translation>2. výstup, číslo na prezváňanie 20</translation>
    </message>
    <message>
        <source>2nd output, ringing number 21</source>
        <translation>2. výstup, číslo na prezváňanie 21</translation>
    </message>
    <message>
        <source>2nd output, ringing number 22</source>
        <translation>2. výstup, číslo na prezváňanie 22</translation>
    </message>
    <message>
        <source>2nd output, ringing number 23</source>
        <translation>2. výstup, číslo na prezváňanie 23</translation>
    </message>
    <message>
        <source>2nd output, ringing number 24</source>
        <translation>2. výstup, číslo na prezváňanie 24</translation>
    </message>
    <message>
        <source>2nd output, ringing number 25</source>
        <translation>2. výstup, číslo na prezváňanie 25</translation>
    </message>
    <message>
        <source>2nd output, ringing number 26</source>
        <translation>2. výstup, číslo na prezváňanie 26</translation>
    </message>
    <message>
        <source>2nd output, ringing number 27</source>
        <translation>2. výstup, číslo na prezváňanie 27</translation>
    </message>
    <message>
        <source>2nd output, ringing number 28</source>
        <translation>2. výstup, číslo na prezváňanie 28</translation>
    </message>
    <message>
        <source>2nd output, ringing number 29</source>
        <translation>2. výstup, číslo na prezváňanie 29</translation>
    </message>
    <message>
        <source>2nd output, ringing number 30</source>
        <translation>2. výstup, číslo na prezváňanie 30</translation>
    </message>
    <message>
        <source>2nd output, ringing number 31</source>
        <translation>2. výstup, číslo na prezváňanie 31</translation>
    </message>
    <message>
        <source>2nd output, ringing number 32</source>
        <translation>2. výstup, číslo na prezváňanie 32</translation>
    </message>
    <message>
        <source>2nd output, ringing number 33</source>
        <translation>2. výstup, číslo na prezváňanie 33</translation>
    </message>
    <message>
        <source>2nd output, ringing number 34</source>
        <translation>2. výstup, číslo na prezváňanie 34</translation>
    </message>
    <message>
        <source>2nd output, ringing number 35</source>
        <translation>2. výstup, číslo na prezváňanie 35</translation>
    </message>
    <message>
        <source>2nd output, ringing number 36</source>
        <translation>2. výstup, číslo na prezváňanie 36</translation>
    </message>
    <message>
        <source>2nd output, ringing number 37</source>
        <translation>2. výstup, číslo na prezváňanie 37</translation>
    </message>
    <message>
        <source>2nd output, ringing number 38</source>
        <translation>2. výstup, číslo na prezváňanie 38</translation>
    </message>
    <message>
        <source>2nd output, ringing number 39</source>
        <translation>2. výstup, číslo na prezváňanie 39</translation>
    </message>
    <message>
        <source>2nd output, ringing number 40</source>
        <translation>2. výstup, číslo na prezváňanie 40</translation>
    </message>
    <message>
        <source>2nd output, ringing number 41</source>
        <translation>2. výstup, číslo na prezváňanie 41</translation>
    </message>
    <message>
        <source>2nd output, ringing number 42</source>
        <translation>2. výstup, číslo na prezváňanie 42</translation>
    </message>
    <message>
        <source>2nd output, ringing number 43</source>
        <translation>2. výstup, číslo na prezváňanie 43</translation>
    </message>
    <message>
        <source>2nd output, ringing number 44</source>
        <translation>2. výstup, číslo na prezváňanie 44</translation>
    </message>
    <message>
        <source>2nd output, ringing number 45</source>
        <translation>2. výstup, číslo na prezváňanie 45</translation>
    </message>
    <message>
        <source>2nd output, ringing number 46</source>
        <translation>2. výstup, číslo na prezváňanie 46</translation>
    </message>
    <message>
        <source>2nd output, ringing number 47</source>
        <translation>2. výstup, číslo na prezváňanie 47</translation>
    </message>
    <message>
        <source>2nd output, ringing number 48</source>
        <translation>2. výstup, číslo na prezváňanie 48</translation>
    </message>
    <message>
        <source>2nd output, ringing number 49</source>
        <translation>2. výstup, číslo na prezváňanie 49</translation>
    </message>
    <message>
        <source>2nd output, ringing number 50</source>
        <translation>2. výstup, číslo na prezváňanie 50</translation>
    </message>
    <message>
        <source>2nd output, ringing number 51</source>
        <translation>2. výstup, číslo na prezváňanie 51</translation>
    </message>
    <message>
        <source>2nd output, ringing number 52</source>
        <translation>2. výstup, číslo na prezváňanie 52</translation>
    </message>
    <message>
        <source>2nd output, ringing number 53</source>
        <translation>2. výstup, číslo na prezváňanie 53</translation>
    </message>
    <message>
        <source>2nd output, ringing number 54</source>
        <translation>2. výstup, číslo na prezváňanie 54</translation>
    </message>
    <message>
        <source>2nd output, ringing number 55</source>
        <translation>2. výstup, číslo na prezváňanie 55</translation>
    </message>
    <message>
        <source>2nd output, ringing number 56</source>
        <translation>2. výstup, číslo na prezváňanie 56</translation>
    </message>
    <message>
        <source>2nd output, ringing number 57</source>
        <translation>2. výstup, číslo na prezváňanie 57</translation>
    </message>
    <message>
        <source>2nd output, ringing number 58</source>
        <translation>2. výstup, číslo na prezváňanie 58</translation>
    </message>
    <message>
        <source>2nd output, ringing number 59</source>
        <translation>2. výstup, číslo na prezváňanie 59</translation>
    </message>
    <message>
        <source>2nd output, ringing number 60</source>
        <translation>2. výstup, číslo na prezváňanie 60</translation>
    </message>
    <message>
        <source>2nd output, ringing number 61</source>
        <translation>2. výstup, číslo na prezváňanie 61</translation>
    </message>
    <message>
        <source>2nd output, ringing number 62</source>
        <translation>2. výstup, číslo na prezváňanie 62</translation>
    </message>
    <message>
        <source>2nd output, ringing number 63</source>
        <translation>2. výstup, číslo na prezváňanie 63</translation>
    </message>
    <message>
        <source>2nd output, ringing number 64</source>
        <translation>2. výstup, číslo na prezváňanie 64</translation>
    </message>
    <message>
        <source>Phone numbers which will control the 1st output relay by SMS</source>
        <translation>Telefónne čísla, ktoré budú ovládať relé 1. výstupu pomocou SMS</translation>
    </message>
    <message>
        <source>1st output, SMS control number 1</source>
        <translation>1. výstup, číslo na ovládanie SMS 1</translation>
    </message>
    <message>
        <source>1st output, SMS control number 2</source>
        <translation>1. výstup, číslo na ovládanie SMS 2</translation>
    </message>
    <message>
        <source>1st output, SMS control number 3</source>
        <translation>1. výstup, číslo na ovládanie SMS 3</translation>
    </message>
    <message>
        <source>1st output, SMS control number 4</source>
        <translation>1. výstup, číslo na ovládanie SMS 4</translation>
    </message>
    <message>
        <source>1st output, SMS control number 5</source>
        <translation>1. výstup, číslo na ovládanie SMS 5</translation>
    </message>
    <message>
        <source>1st output, SMS control number 6</source>
        <translation>1. výstup, číslo na ovládanie SMS 6</translation>
    </message>
    <message>
        <source>1st output, SMS control number 7</source>
        <translation>1. výstup, číslo na ovládanie SMS 7</translation>
    </message>
    <message>
        <source>1st output, SMS control number 8</source>
        <translation>1. výstup, číslo na ovládanie SMS 8</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 1</source>
        <translation>2. výstup, číslo na ovládanie SMS 1</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 2</source>
        <translation>2. výstup, číslo na ovládanie SMS 2</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 3</source>
        <translation>2. výstup, číslo na ovládanie SMS 3</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 4</source>
        <translation>2. výstup, číslo na ovládanie SMS 4</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 5</source>
        <translation>2. výstup, číslo na ovládanie SMS 5</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 6</source>
        <translation>2. výstup, číslo na ovládanie SMS 6</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 7</source>
        <translation>2. výstup, číslo na ovládanie SMS 7</translation>
    </message>
    <message>
        <source>2nd output, SMS control number 8</source>
        <translation>2. výstup, číslo na ovládanie SMS 8</translation>
    </message>
    <message>
        <source>Phone numbers for SMS</source>
        <translation>Telefónne čísla pre SMS</translation>
    </message>
    <message>
        <source>Phone numbers for voice messages</source>
        <translation>Telefónne čísla pre hlasové správy</translation>
    </message>
    <message>
        <source>Phone numbers controlling by ringing</source>
        <translation>Telefónne čísla na ovládanie prezváňaním</translation>
    </message>
    <message>
        <source>Phone numbers controlling by SMS</source>
        <translation>Telefónne čísla na ovládanie cez SMS</translation>
    </message>
    <message>
        <source>Phone numbers for status SMS</source>
        <translation>Telefónne čísla pre stavové SMS</translation>
    </message>
    <message>
        <source>1st input</source>
        <translation>1. vstup</translation>
    </message>
    <message>
        <source>2nd input</source>
        <translation>2. vstup</translation>
    </message>
    <message>
        <source>Status SMS</source>
        <translation>Stavové SMS</translation>
    </message>
    <message>
        <source>1st output</source>
        <translation>1. výstup</translation>
    </message>
    <message>
        <source>2nd output</source>
        <translation>2. výstup</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nenastavené</translation>
    </message>
</context>
<context>
    <name>tarnel::TfHlavny</name>
    <message>
        <source>Programmer for Tarnel</source>
        <translation>Programátor pre Tarnel</translation>
    </message>
</context>
<context>
    <name>tarnel::Document</name>
    <message>
        <source>Untitled</source>
        <translation>Bez názvu</translation>
    </message>
    <message>
        <source>Programmer for Tarnel</source>
        <translation>Programátor pre Tarnel</translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation>Uložiť zmeny do %1?</translation>
    </message>
    <message>
        <source>Open backup</source>
        <translation>Otvoriť zálohu</translation>
    </message>
    <message>
        <source>Unable to read %1</source>
        <translation>Nedá sa čítať %1</translation>
    </message>
    <message>
        <source>No recent files</source>
        <translation>Žiadne nedávne súbory</translation>
    </message>
</context>
<context>
    <name>tarnel::FormHost</name>
    <message>
        <source>Ph. num. for SMS </source>
        <translation>Tel. čísla pre SMS </translation>
    </message>
    <message>
        <source>Ph. numbers for status SMS</source>
        <translation>Tel. čísla pre stavové SMS</translation>
    </message>
    <message>
        <source>SMS for otputs contolling</source>
        <translation>SMS na ovládanie výstupov</translation>
    </message>
    <message>
        <source>Ph. numbers for controlling outputs</source>
        <translation>Tel. čísla na ovládanie výstupov</translation>
    </message>
    <message>
        <source>1st input</source>
        <translation>1. vstup</translation>
    </message>
    <message>
        <source>2nd input</source>
        <translation>2. vstup</translation>
    </message>
    <message>
        <source>1st output</source>
        <translation>1. výstup</translation>
    </message>
    <message>
        <source>2nd output</source>
        <translation>2. výstup</translation>
    </message>
    <message>
        <source>1st output - ringing</source>
        <translation>1. výstup - prezváňanie</translation>
    </message>
    <message>
        <source>2nd output - ringing</source>
        <translation>2. výstup - prezváňanie</translation>
    </message>
    <message>
        <source>1st output - SMS</source>
        <translation>1. výstup - SMS</translation>
    </message>
    <message>
        <source>2nd output - SMS</source>
        <translation>2. výstup - SMS</translation>
    </message>
</context>
<context>
    <name>tarnel::CommandRow</name>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Port, used for connecting GSM dialer programming cable</source>
        <translation>Port, ku ktorému je pripojený programovací kábel GSM komunikátora</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Vyčistiť</translation>
    </message>
    <message>
        <source>Clear programming form (Alt+L)</source>
        <translation>Vyčistí programovací formulár (Alt+V)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Uložiť</translation>
    </message>
    <message>
        <source>Saves the configuration data to the hard drive (Alt+S)</source>
        <translation>Uloží konfiguračné údaje na disk (Alt+U)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Otvoriť</translation>
    </message>
    <message>
        <source>Load saved configuration data from the hard drive to the form (Alt+O)</source>
        <translation>Načíta uložené konfiguračné údaje z disku do formulára (Alt+O)</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Načítať</translation>
    </message>
    <message>
        <source>Read configuration data from dialer (Alt + R)</source>
        <translation>Načíta konfiguračné údaje z komunikátora (Alt+N)</translation>
    </message>
    <message>
        <source>S&amp;end</source>
        <translation>O&amp;doslať</translation>
    </message>
    <message>
        <source>Sends configuration data to the GSM dialer (Alt+E)</source>
        <translation>Odošle konfiguračné údaje do GSM komunikátora (Alt+D)</translation>
    </message>
    <message>
        <source>&amp;Verify after sending</source>
        <translation>&amp;Kontrola po odoslaní</translation>
    </message>
    <message>
        <source>After sending, read the dialer back and compare what it holds</source>
        <translation>Po odoslaní načíta údaje z komunikátora späť a porovná, čo obsahuje</translation>
    </message>
    <message>
        <source>Open bac&amp;kup...</source>
        <translation>Otvoriť &amp;zálohu...</translation>
    </message>
    <message>
        <source>Open a configuration sent to or read from the dialer earlier</source>
        <translation>Otvorí konfiguráciu, ktorá bola skôr odoslaná do komunikátora alebo z neho načítaná</translation>
    </message>
</context>
<context>
    <name>tarnel::ProgressDialog</name>
    <message>
        <source>Transfer progress</source>
        <translation>Priebeh prenosu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Chyba</translation>
    </message>
    <message>
        <source>Writing not complete!</source>
        <translation>Zápis nebol dokončený!</translation>
    </message>
</context>
<context>
    <name>tarnel::TfOdoslat</name>
    <message>
        <source>Send data to dialer</source>
        <translation>Odoslanie údajov do komunikátora</translation>
    </message>
</context>
<context>
    <name>tarnel::TfNacitat</name>
    <message>
        <source>Read data from dialer</source>
        <translation>Čítanie údajov z komunikátora</translation>
    </message>
</context>
<context>
    <name>tarnel::TransferMachine</name>
    <message>
        <source>Waiting for answer...</source>
        <translation>Čaká sa na odpoveď...</translation>
    </message>
    <message>
        <source>Reading data from dialer...</source>
        <translation>Čítajú sa údaje z komunikátora...</translation>
    </message>
    <message>
        <source>Sending data to dialer...</source>
        <translation>Odosielajú sa údaje do komunikátora...</translation>
    </message>
    <message>
        <source>Put the dialer into programming mode again to check what it holds</source>
        <translation>Prepnite komunikátor znova do programovacieho režimu, aby sa dalo skontrolovať, čo obsahuje</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložiť</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Uložiť všetko</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otvoriť</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>Án&amp;o</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Áno &amp;všetkým</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nie</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>Ni&amp;e všetkým</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Prerušiť</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Opakovať</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorovať</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavrieť</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Zahodiť</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomocník</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Použiť</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Obnoviť</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Obnoviť predvolené</translation>
    </message>
</context>
<context>
    <name>tarnel::FileDialogs</name>
    <message>
        <source>Tarnel files (*.tnl)</source>
        <translation>Súbory Tarnel (*.tnl)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Všetky súbory (*.*)</translation>
    </message>
    <message>
        <source>Print configuration sheet</source>
        <translation>Tlač konfiguračného listu</translation>
    </message>
</context>
<context>
    <name>tarnel::CoreTexts</name>
    <message>
        <source>a number of %1 characters; the dialer holds at most %2.</source>
        <translation>číslo s dĺžkou %1 znakov; komunikátor prijme najviac %2.</translation>
    </message>
    <message>
        <source>a text of %1 characters; the dialer holds at most %2.</source>
        <translation>text s dĺžkou %1 znakov; komunikátor prijme najviac %2.</translation>
    </message>
    <message>
        <source>empty; the dialer needs a whole number from 0 to %1.</source>
        <translation>prázdne; komunikátor potrebuje celé číslo od 0 do %1.</translation>
    </message>
    <message>
        <source>"%1" is not a whole number from 0 to %2.</source>
        <translation>„%1“ nie je celé číslo od 0 do %2.</translation>
    </message>
    <message>
        <source>"%1" is outside what the dialer holds: a whole number from 0 to %2.</source>
        <translation>„%1“ je mimo toho, čo komunikátor prijme: celé číslo od 0 do %2.</translation>
    </message>
    <message>
        <source>the same number as %1.</source>
        <translation>rovnaké číslo ako %1.</translation>
    </message>
    <message>
        <source>no SMS number is set for this input, so the dialer never sends this text.</source>
        <translation>pre tento vstup nie je zadané žiadne číslo pre SMS, takže komunikátor tento text nikdy nepošle.</translation>
    </message>
    <message>
        <source>holds %1; a number holds digits and '+' only.</source>
        <translation>obsahuje %1; číslo môže obsahovať iba číslice a „+“.</translation>
    </message>
    <message>
        <source>holds %1, which the field's typing would not let through.</source>
        <translation>obsahuje %1, ktorý by sa do poľa nedal napísať.</translation>
    </message>
    <message>
        <source>a character that cannot be shown (%1)</source>
        <translation>znak, ktorý sa nedá zobraziť (%1)</translation>
    </message>
    <message>
        <source>Error: %1: %2</source>
        <translation>Chyba: %1: %2</translation>
    </message>
    <message>
        <source>Warning: %1: %2</source>
        <translation>Upozornenie: %1: %2</translation>
    </message>
    <message>
        <source>%1: form "%2", dialer "%3"</source>
        <translation>%1: formulár „%2“, komunikátor „%3“</translation>
    </message>
    <message>
        <source>frame %1 of %2</source>
        <translation>rámec %1 z %2</translation>
    </message>
    <message>
        <source>block %1 of %2</source>
        <translation>blok %1 z %2</translation>
    </message>
    <message>
        <source>The dialer sent %1 from address %2, which the programmer cannot take; the transfer was stopped.</source>
        <translation>Komunikátor poslal %1 z adresy %2, ktorú programátor nemôže prijať; prenos bol zastavený.</translation>
    </message>
    <message>
        <source>The dialer sent %1 with more than %2 bytes.</source>
        <translation>Komunikátor poslal %1 s viac ako %2 bajtmi.</translation>
    </message>
    <message>
        <source>The dialer answered %1 wrongly %2 times in a row.</source>
        <translation>Komunikátor odpovedal na %1 nesprávne %2-krát za sebou.</translation>
    </message>
    <message>
        <source>The dialer kept sending bytes that are not an echo at %1.</source>
        <translation>Komunikátor pri %1 stále posielal bajty, ktoré nie sú ozvenou.</translation>
    </message>
    <message>
        <source>Block %1 of %2 cannot be sent: its text of %3 characters does not fit the length byte.</source>
        <translation>Blok %1 z %2 sa nedá odoslať: jeho text s %3 znakmi sa nezmestí do bajtu dĺžky.</translation>
    </message>
    <message numerus="yes">
        <source>The dialer stopped sending at %1 (%n bytes of its answer had come).</source>
        <translation>
            <numerusform>Komunikátor prestal posielať pri %1 (prišiel %n bajt jeho odpovede).</numerusform>
            <numerusform>Komunikátor prestal posielať pri %1 (prišli %n bajty jeho odpovede).</numerusform>
            <numerusform>Komunikátor prestal posielať pri %1 (prišlo %n bajtov jeho odpovede).</numerusform>
        </translation>
    </message>
    <message>
        <source>The dialer stopped sending at %1.</source>
        <translation>Komunikátor prestal posielať pri %1.</translation>
    </message>
    <message numerus="yes">
        <source>The dialer stopped answering at %1 (%n bytes of its answer had come).</source>
        <translation>
            <numerusform>Komunikátor prestal odpovedať pri %1 (prišiel %n bajt jeho odpovede).</numerusform>
            <numerusform>Komunikátor prestal odpovedať pri %1 (prišli %n bajty jeho odpovede).</numerusform>
            <numerusform>Komunikátor prestal odpovedať pri %1 (prišlo %n bajtov jeho odpovede).</numerusform>
        </translation>
    </message>
    <message>
        <source>The dialer stopped answering at %1.</source>
        <translation>Komunikátor prestal odpovedať pri %1.</translation>
    </message>
    <message>
        <source>The connection to the dialer was lost at %1: %2</source>
        <translation>Spojenie s komunikátorom sa prerušilo pri %1: %2</translation>
    </message>
    <message>
        <source>The connection to the dialer was lost at %1</source>
        <translation>Spojenie s komunikátorom sa prerušilo pri %1</translation>
    </message>
    <message>
        <source>The connection to the dialer was lost while waiting for its answer: %1</source>
        <translation>Spojenie s komunikátorom sa prerušilo počas čakania na jeho odpoveď: %1</translation>
    </message>
    <message>
        <source>The connection to the dialer was lost while waiting for its answer</source>
        <translation>Spojenie s komunikátorom sa prerušilo počas čakania na jeho odpoveď</translation>
    </message>
    <message>
        <source>The port %1 failed: %2</source>
        <translation>Port %1 zlyhal: %2</translation>
    </message>
    <message>
        <source>it can no longer be read</source>
        <translation>už sa z neho nedá čítať</translation>
    </message>
    <message>
        <source>Specified device not found (%1).</source>
        <translation>Zadané zariadenie sa nenašlo (%1).</translation>
    </message>
    <message>
        <source>Can't open specified device %1 (Error %2, %3)</source>
        <translation>Zadané zariadenie %1 sa nedá otvoriť (chyba %2, %3)</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 používa iný program</translation>
    </message>
    <message>
        <source>To use serial ports your user must be in the "dialout" group (sudo usermod -aG dialout $USER), then log out and log in again.</source>
        <translation>Na používanie sériových portov musí byť váš používateľ v skupine „dialout“ (sudo usermod -aG dialout $USER); potom sa odhláste a znova prihláste.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Nedá sa zapísať do %1</translation>
    </message>
    <message>
        <source>Unable to create the backup folder %1</source>
        <translation>Nedá sa vytvoriť priečinok záloh %1</translation>
    </message>
    <message>
        <source>'%1' is not a valid integer value</source>
        <translation>„%1“ nie je platné celé číslo</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>riadok %1: %2</translation>
    </message>
    <message>
        <source>no header row: the first row names the columns list, position and number</source>
        <translation>chýba riadok hlavičky: prvý riadok pomenúva stĺpce list, position a number</translation>
    </message>
    <message>
        <source>the header row must name the columns list, position and number</source>
        <translation>riadok hlavičky musí pomenovať stĺpce list, position a number</translation>
    </message>
    <message>
        <source>unknown list '%1' (the lists are %2)</source>
        <translation>neznámy zoznam „%1“ (zoznamy sú %2)</translation>
    </message>
    <message>
        <source>position '%1' is not a whole number from 1 to %2 (%3)</source>
        <translation>pozícia „%1“ nie je celé číslo od 1 do %2 (%3)</translation>
    </message>
    <message>
        <source>number '%1' holds characters other than %2</source>
        <translation>číslo „%1“ obsahuje iné znaky ako %2</translation>
    </message>
    <message>
        <source>number '%1' is longer than %2 characters</source>
        <translation>číslo „%1“ je dlhšie ako %2 znakov</translation>
    </message>
    <message>
        <source>%1 position %2 is given twice (also on line %3)</source>
        <translation>%1 pozícia %2 je zadaná dvakrát (aj na riadku %3)</translation>
    </message>
    <message>
        <source>%1 position %2 follows a gap: position %3 is missing</source>
        <translation>%1 pozícia %2 nasleduje po medzere: chýba pozícia %3</translation>
    </message>
    <message>
        <source>%1 position %2 has no number (only an empty list is written as position 1 alone)</source>
        <translation>%1 pozícia %2 nemá číslo (iba prázdny zoznam sa zapisuje ako samotná pozícia 1)</translation>
    </message>
    <message>
        <source>'%1': characters other than %2, not put in</source>
        <translation>„%1“: iné znaky ako %2, nevložené</translation>
    </message>
    <message>
        <source>'%1': longer than %2 characters, not put in</source>
        <translation>„%1“: dlhšie ako %2 znakov, nevložené</translation>
    </message>
    <message numerus="yes">
        <source>%n past the end of the list (%1 entries), not put in: %2</source>
        <translation>
            <numerusform>%n za koncom zoznamu (%1 položiek), nevložené: %2</numerusform>
            <numerusform>%n za koncom zoznamu (%1 položiek), nevložené: %2</numerusform>
            <numerusform>%n za koncom zoznamu (%1 položiek), nevložené: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>digits and '+'</source>
        <translation>číslice a „+“</translation>
    </message>
    <message>
        <source>codes 32 to 127</source>
        <translation>kódy 32 až 127</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>číslice</translation>
    </message>
    <message>
        <source>%1 (%2): '%3' is not a valid integer value</source>
        <translation>%1 (%2): „%3“ nie je platné celé číslo</translation>
    </message>
    <message>
        <source>%1 (%2) holds a number of %3 characters; the dialer holds at most %4.</source>
        <translation>%1 (%2) obsahuje číslo s dĺžkou %3 znakov; komunikátor prijme najviac %4.</translation>
    </message>
    <message>
        <source>%1 (%2) holds a text of %3 characters; the dialer holds at most %4.</source>
        <translation>%1 (%2) obsahuje text s dĺžkou %3 znakov; komunikátor prijme najviac %4.</translation>
    </message>
    <message>
        <source>%1 (%2) holds '%3'; the dialer holds a whole number from 0 to %4.</source>
        <translation>%1 (%2) obsahuje „%3“; komunikátor prijme celé číslo od 0 do %4.</translation>
    </message>
    <message>
        <source>%1 position %2: %3 is the form's %4 without its leading %5 (a spreadsheet that took the number for a value?)</source>
        <translation>%1 pozícia %2: %3 je číslo %4 z formulára bez úvodného %5 (tabuľka ho azda prevzala ako hodnotu?)</translation>
    </message>
    <message>
        <source>%1: every number is plain digits, where the form's list has %2 (a spreadsheet that dropped a leading + or 00?)</source>
        <translation>%1: všetky čísla sú iba číslice, hoci zoznam vo formulári má %2 (tabuľka azda vynechala úvodné + alebo 00?)</translation>
    </message>
</context>
<context>
    <name>tarnel::InstallerTools</name>
    <message>
        <source>&amp;More...</source>
        <translation>Ď&amp;alšie...</translation>
    </message>
    <message>
        <source>Lists to and from a spreadsheet, compare with the dialer, print (Alt+M)</source>
        <translation>Zoznamy do tabuľky a z tabuľky, porovnanie s komunikátorom, tlač (Alt+A)</translation>
    </message>
    <message>
        <source>&amp;Export lists...</source>
        <translation>&amp;Exportovať zoznamy...</translation>
    </message>
    <message>
        <source>&amp;Import lists...</source>
        <translation>&amp;Importovať zoznamy...</translation>
    </message>
    <message>
        <source>&amp;Compare with dialer...</source>
        <translation>&amp;Porovnať s komunikátorom...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Tlačiť...</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Súbory CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Všetky súbory (*)</translation>
    </message>
    <message>
        <source>Unable to read %1</source>
        <translation>Nedá sa čítať %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n bad row(s); nothing was changed.</source>
        <translation>
            <numerusform>%1 má %n chybný riadok; nič sa nezmenilo.</numerusform>
            <numerusform>%1 má %n chybné riadky; nič sa nezmenilo.</numerusform>
            <numerusform>%1 má %n chybných riadkov; nič sa nezmenilo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n number(s) put in from entry %1 on. Not put in:</source>
        <translation>
            <numerusform>Od položky %1 bolo vložené %n číslo. Nevložené:</numerusform>
            <numerusform>Od položky %1 boli vložené %n čísla. Nevložené:</numerusform>
            <numerusform>Od položky %1 bolo vložených %n čísel. Nevložené:</numerusform>
        </translation>
    </message>
    <message>
        <source>Compare with dialer</source>
        <translation>Porovnanie s komunikátorom</translation>
    </message>
    <message>
        <source>The dialer holds what the form holds.</source>
        <translation>Komunikátor obsahuje to isté ako formulár.</translation>
    </message>
    <message numerus="yes">
        <source>%n setting(s) differ between the form and the dialer:</source>
        <translation>
            <numerusform>Formulár a komunikátor sa líšia v %n nastavení:</numerusform>
            <numerusform>Formulár a komunikátor sa líšia v %n nastaveniach:</numerusform>
            <numerusform>Formulár a komunikátor sa líšia v %n nastaveniach:</numerusform>
        </translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Nastavenie</translation>
    </message>
    <message>
        <source>In the form</source>
        <translation>Vo formulári</translation>
    </message>
    <message>
        <source>In the dialer</source>
        <translation>V komunikátore</translation>
    </message>
    <message>
        <source>Tarnel configuration sheet</source>
        <translation>Konfiguračný list Tarnel</translation>
    </message>
    <message>
        <source>Unable to print the configuration sheet</source>
        <translation>Konfiguračný list sa nedá vytlačiť</translation>
    </message>
    <message>
        <source>%1: a spreadsheet may have taken numbers for values and dropped their leading + or zeros:</source>
        <translation>%1: tabuľka mohla prevziať čísla ako hodnoty a vynechať ich úvodné + alebo nuly:</translation>
    </message>
    <message>
        <source>Import the lists as they are?</source>
        <translation>Importovať zoznamy tak, ako sú?</translation>
    </message>
</context>
<context>
    <name>tarnel::MessageBoxes</name>
    <message>
        <source>Send anyway</source>
        <translation>Napriek tomu odoslať</translation>
    </message>
    <message>
        <source>Read again</source>
        <translation>Načítať znova</translation>
    </message>
    <message>
        <source>Save trace...</source>
        <translation>Uložiť záznam...</translation>
    </message>
    <message>
        <source>Take the dialer's values</source>
        <translation>Prevziať hodnoty komunikátora</translation>
    </message>
</context>
<context>
    <name>tarnel::PortCombo</name>
    <message>
        <source>USB serial (%1)</source>
        <translation>USB sériový (%1)</translation>
    </message>
    <message>
        <source>USB serial</source>
        <translation>USB sériový</translation>
    </message>
    <message>
        <source>Bluetooth serial</source>
        <translation>Bluetooth sériový</translation>
    </message>
    <message>
        <source>built-in serial port</source>
        <translation>vstavaný sériový port</translation>
    </message>
    <message>
        <source>Demo dialer (simulated)</source>
        <translation>Ukážkový komunikátor (simulovaný)</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Iný...</translation>
    </message>
    <message>
        <source>Other port</source>
        <translation>Iný port</translation>
    </message>
    <message>
        <source>Device path (for example /dev/ttyUSB0):</source>
        <translation>Cesta k zariadeniu (napríklad /dev/ttyUSB0):</translation>
    </message>
</context>
<context>
    <name>tarnel::TransferFlow</name>
    <message>
        <source>Nothing was sent.</source>
        <translation>Nič sa neodoslalo.</translation>
    </message>
    <message>
        <source>No backup was kept: %1</source>
        <translation>Záloha sa neuložila: %1</translation>
    </message>
    <message>
        <source>Save trace</source>
        <translation>Uložiť záznam</translation>
    </message>
    <message>
        <source>Trace files (*.trace)</source>
        <translation>Záznamy prenosu (*.trace)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Všetky súbory (*.*)</translation>
    </message>
    <message>
        <source>The dialer was written; what it holds was not checked.</source>
        <translation>Komunikátor bol zapísaný; jeho obsah sa neskontroloval.</translation>
    </message>
    <message>
        <source>The dialer holds exactly this configuration.</source>
        <translation>Komunikátor obsahuje presne túto konfiguráciu.</translation>
    </message>
    <message numerus="yes">
        <source>The dialer does not hold exactly this configuration. %n setting(s) differ:</source>
        <translation>
            <numerusform>Komunikátor neobsahuje presne túto konfiguráciu. Líši sa %n nastavenie:</numerusform>
            <numerusform>Komunikátor neobsahuje presne túto konfiguráciu. Líšia sa %n nastavenia:</numerusform>
            <numerusform>Komunikátor neobsahuje presne túto konfiguráciu. Líši sa %n nastavení:</numerusform>
        </translation>
    </message>
    <message>
        <source>The form was left as it was before the read.</source>
        <translation>Formulár zostal taký, aký bol pred načítaním.</translation>
    </message>
    <message>
        <source>%1 is not shown in the window: Clear sets it to 0 (and clears the whole form); Open or Read sets it from a file or the dialer that holds it.</source>
        <translation>%1 sa v okne nezobrazuje: Vyčistiť ho nastaví na 0 (a vyčistí celý formulár), Otvoriť alebo Načítať ho nastaví zo súboru alebo z komunikátora, ktorý ho obsahuje.</translation>
    </message>
</context>
<context>
    <name>tarnel::ConfigSheet</name>
    <message>
        <source>Tarnel GSM dialer: configuration sheet</source>
        <translation>GSM komunikátor Tarnel: konfiguračný list</translation>
    </message>
    <message>
        <source>(not saved)</source>
        <translation>(neuložené)</translation>
    </message>
    <message>
        <source>%1 (changes not saved)</source>
        <translation>%1 (zmeny neuložené)</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Súbor: %1</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Dátum: %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Strana %1 z %2</translation>
    </message>
    <message>
        <source>%1 (continued)</source>
        <translation>%1 (pokračovanie)</translation>
    </message>
    <message>
        <source>Programmed by</source>
        <translation>Naprogramoval</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Dátum</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Podpis</translation>
    </message>
    <message>
        <source>Tarnel configuration sheet</source>
        <translation>Konfiguračný list Tarnel</translation>
    </message>
</context>
</TS>
