// The code host's addresses that documents may show pictures from.
export const rawHost = 'raw.githubusercontent.com';
export const webHost = 'github.com';
export const userImageHost = 'user-images.githubusercontent.com';
export const privateUserImageHost = 'private-user-images.githubusercontent.com';
