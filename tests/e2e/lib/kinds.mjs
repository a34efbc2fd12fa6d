// The control of each role on the Kinds view of fixtures/kinds-app.
export const CONTROL_OF_ROLE = {
  1001: 'Box1', 1002: 'MiniFrame', 1003: 'Html1', 1004: 'Progress1', 1005: 'IFrame1', 1006: 'Table1',
  1007: 'Image1', 1008: 'Figure1', 1009: 'Carousel1', 1010: 'Label1', 1011: 'Navbar1', 2005: 'Video1',
  2006: 'Audio1', 3001: 'Push1', 3002: 'Drop1', 3003: 'ImgPush1', 4001: 'Text1', 4002: 'Number1',
  4003: 'Password1', 4004: 'Search1', 4005: 'Email1', 4006: 'Color1', 4007: 'Phone1', 4008: 'Date1',
  4009: 'Time1', 5001: 'File1', 5002: 'Select1', 5003: 'Multi1', 5004: 'Area1', 5005: 'Check1',
  5006: 'Switch1', 5007: 'Range1', 5008: 'RadioA', 6001: 'Http1', 6002: 'Timer1', 6003: 'Ws1',
};
