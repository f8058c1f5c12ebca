// The sizes of window a learner has: three laptops', a desktop's and a phone's.
export const screens = [
  {width: 1024, height: 768},
  {width: 1280, height: 800},
  {width: 1366, height: 768},
  {width: 1920, height: 1080},
  {width: 390, height: 844},
];
